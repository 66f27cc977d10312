/*
 * Holds the single definition of each hook pointer. The null values are constant initialisation,
 * so they cannot overwrite a hook installed during dynamic start-up.
 */
#include "simulation/ElementHooks.h"

void (*Element_EMP_Trigger)(Simulation *sim, int triggerCount) = nullptr;
void (*Element_PIPE_StoreParticle)(Simulation *sim, Particle &source, Particle &pipe) = nullptr;
int (*Element_FILT_ApplyFilter)(Simulation *sim, const Particle &filter, int ctype) = nullptr;
bool (*PhotonRefraction)(Simulation *sim, int i, float &targetX, float &targetY) = nullptr;
SurfaceNormal (*PhotonSurfaceTrace)(Simulation *sim, int t, float x, float y, float vx, float vy) = nullptr;
