/*
 * Serves music requests: each name taken first stops any playing tune, and an empty name then
 * leaves silence.
 */
#include "audio/midi_thread.h"

bool MIDIThread::ServeOnce() {
  std::optional<std::string> file = RequestedFile.Take();
  if (!file) return false;
  CloseDevice();
  if (!file->empty()) music_open_ = device_.PlayMusic(*file);
  CountServed();
  return true;
}

void MIDIThread::CloseDevice() {
  if (!music_open_) return;
  device_.StopMusic();
  music_open_ = false;
}
