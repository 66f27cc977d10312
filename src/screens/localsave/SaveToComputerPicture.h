// The PNG picture of the save dialogue (data/pictures/save-to-computer.png), built in.
#pragma once
#include <cstddef>

extern const unsigned char saveToComputerPicture[];
extern const std::size_t saveToComputerPictureSize;
