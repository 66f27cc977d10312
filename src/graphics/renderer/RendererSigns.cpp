// Signs: the shown text (link labels, live values of the cell under the sign) in a framed box
// with a pointer to its cell.
#include "graphics/renderer/Renderer.h"
#include "simulation/Simulation.h"

void Renderer::DrawSigns()
{
	// A copy: the draw must not depend on the state's vector staying put.
	std::vector<Sign> signs = sim->signs;
	constexpr std::uint32_t grey = 0xC0C0C0;
	for (const Sign &sign : signs)
	{
		if (sign.text.empty())
		{
			continue;
		}
		int x0, y0, width, height;
		String shown = sign.GetDisplayText(sim, x0, y0, width, height);
		frame.DrawFilledRect({ x0 + 1, y0 + 1, width, height - 1 }, 0);
		frame.DrawRect({ x0, y0, width + 1, height }, grey);
		frame.BlendText({ x0 + 3, y0 + 4 }, shown, 0xFFFFFFFF);
		if (sign.ju != JUSTMODE_NONE)
		{
			int d = sign.y > 18 ? -1 : 1;
			for (int k = 0; k < 4; k++)
			{
				frame.DrawPixel({ sign.x + k * (1 - sign.ju), sign.y + k * d }, grey);
			}
		}
	}
}
