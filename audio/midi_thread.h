#pragma once

// The music worker: opening a MIDI tune can take long, so the main thread only posts its name.

#include <string>

#include "audio/audio_worker.h"
#include "audio/request_slot.h"

class MIDIThread : public AudioWorker {
 public:
  using AudioWorker::AudioWorker;
  ~MIDIThread() override { Stop(); }

  // Full path of the MIDI file to play next; an empty one stops the music.
  void Request(std::string file) {
    RequestedFile.Post(std::move(file));
    Wake();
  }
  bool Requested() const { return RequestedFile.Pending(); }

  RequestSlot RequestedFile;

 protected:
  bool ServeOnce() override;
  void CloseDevice() override;

 private:
  bool music_open_ = false;  // the worker's own
};
