#pragma once

// The feature windows open at a time, at most one of each. A window deletes itself when the
// player closes it; the references here notice.

#include "ui/toolkit.h"

class ZO_PaperdollWindow;

class FeatureWindows {
 public:
  ZO_PaperdollWindow* Paperdoll() const;
  void SetPaperdoll(ZO_PaperdollWindow* window);
  // Leaving the game: every open window goes.
  void CloseAll();

 private:
  ZO_KillCheckRef paperdoll_;
};
