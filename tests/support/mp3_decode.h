#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// Reference decoding for tests: every sample that libmpg123 makes of some MP3 bytes.
struct DecodedAudio {
  long rate = 0;
  int channels = 0;
  std::vector<short> samples;  // interleaved

  double seconds() const { return rate > 0 && channels > 0 ? double(samples.size()) / channels / rate : 0.0; }
};

DecodedAudio decodeMp3(const QByteArray& mp3);

// A 16-bit PCM WAV file as written by out123's wav module; empty when it is none.
DecodedAudio readWav(const QString& path);

// Times the signal crosses zero upwards, per channel 0: a 440 Hz sine gives 440 a second.
int upwardZeroCrossings(const DecodedAudio& audio);
