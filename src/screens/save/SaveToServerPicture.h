// The PNG picture beside the upload windows (data/pictures/save-to-server.png), built in.
#pragma once
#include <cstddef>

extern const unsigned char saveToServerPicture[];
extern const std::size_t saveToServerPictureSize;
