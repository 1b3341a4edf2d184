#include "game/windows/feature_windows.h"

#include "game/windows/paperdoll_window.h"

ZO_PaperdollWindow* FeatureWindows::Paperdoll() const {
  return static_cast<ZO_PaperdollWindow*>(paperdoll_.Get());
}

void FeatureWindows::SetPaperdoll(ZO_PaperdollWindow* window) {
  paperdoll_ = ZO_KillCheckRef(window);
}

void FeatureWindows::CloseAll() {
  delete Paperdoll();
  paperdoll_.Release();
}
