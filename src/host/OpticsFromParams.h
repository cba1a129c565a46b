// From the parameters at the render time to the parameter fields of a
// zero-filled Optics record. Split in two: readParams makes the host reads
// in their fixed order, opticsFromParams is the pure mapping (positions to
// pixels, angles, the hand-held movement, the gesture draft), so the
// mapping can be checked without a host.
#pragma once

#include "Ofx.h"
#include "host/Instance.h"
#include "optics/Optics.h"

namespace vitrel::host {

// What the render action knows besides the parameters.
struct RenderFrame {
  double time = 0;
  double scaleX = 1, scaleY = 1;  // render scale
  double pixelAspect = 1;         // of the source image
  OfxRectD region{0, 0, 1, 1};    // source region of definition, canonical
  bool sourceUnpremultiplied = false;
  bool outputUnpremultiplied = false;
};

// Every parameter the picture depends on, as read at one time.
struct ParamValues {
  OfxPointD glassCenter{0.5, 0.5};  // raw 2D values, canonical
  OfxPointD keepCenter{0.5, 0.5};
  float knob[kKnobCount] = {};  // after the knob rule
  int optic = 7, boundary = 0, quality = 1, seamDetail = 0, view = 0;
  int coating = 0, stock = 1, cutSides = 6, assembly = 0;
  double frameRate = 24;     // the effect's; read only when drift > 0
  bool gestureDraft = false;  // an on-image gesture wrote a parameter moments ago
};

// Every field at its parameter's default, as a fresh instance reads.
ParamValues defaultParamValues();

// Reads every parameter at t in the fixed evaluation order. A failed read
// throws its status; a glass or subject position that is not finite throws
// Status(11).
ParamValues readParams(const Instance& instance, OfxImageEffectHandle effect, double t);

// Writes the parameter fields of optics (expected zero-filled). Throws
// Status(11) for a position that is not finite.
void opticsFromParams(const ParamValues& values, const RenderFrame& frame, Optics& optics);

// A frame rate the movement can use: 24 unless positive and finite.
double usableFrameRate(double fps);

// True while a gesture's last write (HUD clock seconds) is under 1.5 s old.
bool gestureDraft(double lastGesture, double now);

}  // namespace vitrel::host
