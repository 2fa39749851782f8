#include <gtest/gtest.h>

#include <QThread>
#include <atomic>

#include "import/ordered_song_reader.h"

namespace {

// Later files are read faster than earlier ones, so the workers finish out of order.
std::optional<TSongInfo> slowerForLowNumbers(const SongSource& source) {
  const int number = source.cataloguePath.toInt();
  QThread::usleep(static_cast<unsigned long>((20 - number % 20) * 300));
  if (number % 7 == 3) return std::nullopt;
  TSongInfo song;
  song.subor = source.cataloguePath;
  return song;
}

TEST(OrderedSongReaderTest, ResultsComeInSubmissionOrder) {
  OrderedSongReader reader(4, 8, slowerForLowNumbers);
  QStringList taken;
  int keepAliveCalls = 0;
  auto take = [&] {
    const std::optional<TSongInfo> song = reader.takeFront([&] { ++keepAliveCalls; });
    taken << (song ? song->subor : QStringLiteral("-"));
  };
  for (int number = 0; number < 60; ++number) {
    reader.submit(SongSource{QString(), QString::number(number), 0, QString()});
    while (reader.isFull()) take();
  }
  while (!reader.isEmpty()) take();

  QStringList expected;
  for (int number = 0; number < 60; ++number)
    expected << (number % 7 == 3 ? QStringLiteral("-") : QString::number(number));
  EXPECT_EQ(taken, expected);
}

TEST(OrderedSongReaderTest, WaitingKeepsTheCallerAliveAndDiscardWaitsForReads) {
  std::atomic<int> finished{0};
  {
    OrderedSongReader reader(2, 4, [&](const SongSource&) {
      QThread::msleep(120);
      ++finished;
      return std::optional<TSongInfo>(TSongInfo{});
    });
    for (int i = 0; i < 3; ++i) reader.submit(SongSource{});
    int keepAliveCalls = 0;
    EXPECT_TRUE(reader.takeFront([&] { ++keepAliveCalls; }).has_value());
    EXPECT_GE(keepAliveCalls, 1);
    reader.discardAll();
    EXPECT_TRUE(reader.isEmpty());
    EXPECT_EQ(finished.load(), 3);
    reader.submit(SongSource{});
  }  // the destructor waits for the last read
  EXPECT_EQ(finished.load(), 4);
}

}  // namespace
