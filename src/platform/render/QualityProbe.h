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
};

}  // namespace platform
