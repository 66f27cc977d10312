// Conversions between hue/saturation/value and red/green/blue in single-precision float
// with truncation; the colour picker and element colour tables rely on the exact results.
#pragma once

// hue 0..359 degrees, saturation and value 0..255; outputs 0..255. A hue of 360 or more
// leaves the outputs as they were before adding the grey part.
void HSVToRGB(int hue, int saturation, int value, int &red, int &green, int &blue);
// Inputs 0..255; hue 0..359, saturation and value 0..255.
void RGBToHSV(int red, int green, int blue, int &hue, int &saturation, int &value);
