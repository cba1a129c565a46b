// The HUD's view of the parameters at one time. Drawing, hit testing and
// gestures work on this record alone and never read parameters themselves;
// every number is already clamped and rounded as the renderer sees it.
#pragma once

#include "OfxTypes.h"

namespace vitrel::hud {

struct Values {
  bool valid = false;     // the record was read completely
  bool animated = false;  // some parameter the HUD shows has keyframes
  double time = 0;
  OfxRectD frame{0, 0, 1, 1};  // the source's region of definition at `time`
  OfxPointD center{0.5, 0.5};  // glass centre, canonical coordinates
  double size = 1;
  double rotation = 12;  // degrees
  double tilt = 0;       // degrees
  double bend = 0.84;
  double spectrum = 0.27;
  double softness = 0.34;
  double reflection = 0.22;
  double thickness = 0.22;
  double distance = 0.85;
  double pitch = 0;  // degrees
  double stretchX = 1;
  double stretchY = 1;
  int optic = 7;
  int cutSides = 6;
  int stock = 1;
  int coating = 0;
  int assembly = 0;
  int shot = 26;
  int hudMode = 0;  // 0 Full, 1 Essentials, 2 Off
  double assemblyPower = 0;
  double plateAngle = 0;  // degrees
  double coatingTone = 1;
  OfxPointD keepCenter{0.5, 0.5};  // subject centre, canonical coordinates
  double radius = 0.23;
  double aspect = 0.82;
  double protect = 0;
  double hudScale = 1;
  bool edited = false;  // differs from the selected shot preset
};

}  // namespace vitrel::hud
