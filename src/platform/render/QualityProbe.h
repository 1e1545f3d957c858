#pragma once
// The quality level that fits the machine, from a short measured frame: a few passes of the
// default ground over the whole screen (the ground is most of a gameplay frame), timed to the end
// of the GPU's work. The game takes it on its first start and stores it with its settings.
namespace platform {

class Renderer;

class QualityProbe {
 public:
  // Draws the passes into a target of the screen's size (the screen is left as it was) and
  // returns the level; `passMs`, when given, gets one pass's milliseconds.
  static int Choose(Renderer& renderer, double* passMs = nullptr);
  // The richest level whose frame, as a full-screen ground pass of `passMs` foretells it, keeps
  // 60 frames a second (0 when none does).
  static int LevelFor(double passMs);
  // The render scale of the 3D view that brings the fastest level's frame within 60 frames a
  // second (its pixels cost by area): 1 wherever level 0 keeps it at the full size, never under 0.5.
  static float RenderScaleFor(double passMs);
};

}  // namespace platform
