/*
 * Measures how often GetMP3Info reports the right length over 240 generated files. The loop
 * encodes audio from a recipe, wraps it in tags or junk, writes it to a temporary folder and
 * compares the reported length with a decode of the bare audio. Misses are collected as text
 * instead of failing at once, and the share of hits is judged after the loop. The random engine
 * has a fixed seed, so a missed index can be reproduced in the next run.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <random>

#include "import/mp3_info.h"
#include "support/mp3_decode.h"
#include "support/mp3_maker.h"

namespace {

// A varied collection: every MPEG version and rate, mono and stereo, CBR and VBR with
// and without a Xing header, tagged every way, some with junk in front. The playing
// time must be within a second of what a decoder makes of the audio.
TEST(LengthAccuracy, VariedCollection) {
  QTemporaryDir dir;
  std::mt19937 random(2024);
  const int rates[] = {44100, 48000, 32000, 22050, 24000, 16000, 11025, 12000, 8000};
  const TagKind kinds[] = {TagKind::Id3v1, TagKind::Id3v22, TagKind::Id3v23, TagKind::Id3v24, TagKind::Ape};
  constexpr int kFiles = 240;
  int within = 0;
  QStringList misses;
  for (int i = 0; i < kFiles; ++i) {
    Mp3Recipe recipe;
    // The divisors 9, 18 and 36 walk the index through the combinations of rate, channels, Xing
    // header and CBR or VBR, repeating after 72 files. File 100 gets 48000 Hz (100 % 9 = 1), two
    // channels (11 % 2 = 1), a Xing header (5 % 2 = 1) and CBR (2 % 2 = 0).
    recipe.sampleRate = rates[i % 9];
    recipe.channels = 1 + (i / 9) % 2;
    recipe.xingHeader = (i / 18) % 2;
    const bool vbr = (i / 36) % 2;
    const bool mpeg1 = recipe.sampleRate >= 32000;
    recipe.vbrQuality = vbr ? int(random() % 10) : -1;
    recipe.bitrate = mpeg1 ? (i % 3 == 0 ? 320 : 128) : (recipe.sampleRate >= 16000 ? 64 : 24);
    recipe.seconds = 0.3 + (random() % 1500) / 100.0;
    recipe.frequency = 100 + random() % 2000;
    recipe.noise = (random() % 4) * 0.1;
    recipe.seed = unsigned(i);
    const QByteArray audio = encodeMp3(recipe);
    ASSERT_FALSE(audio.isEmpty()) << i;

    QByteArray front;
    QByteArray back;
    switch (i % 7) {
      case 0:
        break;
      case 1: {
        // ID3v1 and APE tags go behind the audio, the ID3v2 kinds in front of it.
        TagSpec tag;
        tag.kind = kinds[(i / 7) % 5];
        tag.title = QStringLiteral("Song %1").arg(i);
        tag.padding = (i % 3) * 100000;
        (tag.kind == TagKind::Id3v1 || tag.kind == TagKind::Ape ? back : front) = tagBytes(tag);
        break;
      }
      case 2:
        front = QByteArray(1000 + int(random() % 5000), '\x20');
        break;
      default: {
        TagSpec v2;
        v2.kind = kinds[1 + i % 3];
        v2.title = QStringLiteral("Title %1").arg(i);
        v2.artist = QStringLiteral("Artist");
        TagSpec ape = v2;
        ape.kind = TagKind::Ape;
        TagSpec v1 = v2;
        v1.kind = TagKind::Id3v1;
        front = tagBytes(v2);
        back = tagBytes(ape) + tagBytes(v1);
      }
    }
    const QString path = dir.filePath(QStringLiteral("%1.mp3").arg(i));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(front + audio + back);
    file.close();

    // The reference is decoded from the audio without its wrapping, so tags and junk cannot shift
    // it.
    const double decoded = decodeMp3(audio).seconds();
    TMP3TagInfo info;
    const int answer = GetMP3Info(path, info);
    if (answer != kMp3Unreadable && std::abs(info.length - decoded) <= 1.0)
      ++within;
    else
      misses << QStringLiteral("%1 (%2 Hz, %3 ch, vbr %4, xing %5): %6 s, decoded %7 s")
                    .arg(i)
                    .arg(recipe.sampleRate)
                    .arg(recipe.channels)
                    .arg(recipe.vbrQuality)
                    .arg(recipe.xingHeader)
                    .arg(info.length)
                    .arg(decoded);
  }
  const double share = 100.0 * within / kFiles;
  std::printf("length within 1 s of the decoded time: %d of %d files (%.1f %%)\n", within, kFiles, share);
  RecordProperty("within_one_second_percent", QString::number(share, 'f', 1).toStdString());
  // One miss in 240 gives 99.58 % and passes; two give 99.17 % and fail.
  EXPECT_GE(share, 99.5) << qPrintable(misses.join(QLatin1Char('\n')));
}

}  // namespace
