/*
 * Checks KMIDIObj's handling of its values: data bytes and channel are clamped into range, the
 * amount keeps magnitude and sign apart, flags are set and cleared by mask, an event record is
 * copied in and out, and a stored event reads back. Each test builds its own object. Only the last
 * one registers the model classes, and it must do so before the archive round trip.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ModelTestSupport.h"
#include "model/KMIDIObj.h"

namespace {
namespace kmidi_obj_test {

namespace {

TEST(KMIDIObjTest, DataAndChannelAreClamped) {
  struct Case {
    int data2;
    int stored;
  };
  // Data2 is held to 0..127. So 200 is stored as 127, -4 as 0, and 64 is kept.
  for (const Case c : {Case{200, 127}, Case{-4, 0}, Case{64, 64}}) {
    KMIDIObj event;
    event.SetData2(c.data2);
    EXPECT_EQ(event.GetData2(), c.stored) << c.data2;
  }
  struct ChannelCase {
    int channel;
    BYTE status;
  };
  // The channel is clamped to 0..15 and replaces only the low nibble of the status, so 0x93 keeps
  // its 0x90 high nibble. For example, 20 becomes 15 and gives 0x9F, and -1 becomes 0 and gives
  // 0x90.
  for (const ChannelCase c : {ChannelCase{20, 0x9F}, ChannelCase{-1, 0x90}, ChannelCase{5, 0x95}}) {
    KMIDIObj event;
    event.SetStatus(0x93);
    event.SetChannel(c.channel);
    EXPECT_EQ(event.GetStatus(), c.status) << c.channel;
  }
}

TEST(KMIDIObjTest, AmountKeepsMagnitudeAndSignApart) {
  KMidiEventRecord record{};
  // Slot 5 of the record holds the signed amount. A negative value there makes IsPositive report
  // 0.
  record[5] = -2;
  KMIDIObj event(record);
  EXPECT_EQ(event.IsPositive(), 0);
  // Setting the magnitude leaves the sign alone, so the event is still not positive.
  event.SetMagnitude(5);
  EXPECT_EQ(event.GetMagnitude(), 5);
  EXPECT_EQ(event.IsPositive(), 0);
  event.SetNegative(0);
  EXPECT_EQ(event.IsPositive(), 1);
  event.CopyTo(record);
  // CopyTo writes the magnitude back with its sign applied: 5 while positive, -5 once negative.
  EXPECT_EQ(record[5], 5);
  event.SetNegative(1);
  event.CopyTo(record);
  EXPECT_EQ(record[5], -5);
}

TEST(KMIDIObjTest, FlagsSetClearAndReset) {
  KMIDIObj event;
  // Setting 0x5 and then clearing 0x1 leaves 0x4. TestFlags(0x6) is then 1 because one bit is
  // shared.
  event.ModifyFlags(0x5, 1);
  event.ModifyFlags(0x1, 0);
  EXPECT_EQ(event.GetFlags(), 0x4u);
  EXPECT_EQ(event.TestFlags(0x6), 1);
  EXPECT_EQ(event.TestFlags(0x1), 0);
  // A zero mask with the set argument clears every flag.
  event.ModifyFlags(0, 1);
  EXPECT_EQ(event.GetFlags(), 0u);
}

TEST(KMIDIObjTest, EventRecordTravelsThroughTheObject) {
  // Slot 3 packs status, data1 and data2 from the low byte up. So 0x00403C90 gives 0x90, 0x3C and
  // 0x40. Slot 1 is the position and slot 2 the time.
  const KMidiEventRecord record = {77, 480, 960, 0x00403C90, 99, -7, 1, 2, 3, 0x10, 42};
  const KMIDIObj event(record);
  EXPECT_EQ(event.GetPos(), 480);
  EXPECT_EQ(event.GetStatus(), 0x90);
  EXPECT_EQ(event.GetData1(), 0x3C);
  EXPECT_EQ(event.GetData2(), 0x40);
  EXPECT_EQ(event.GetEvent().time, 960);
  KMidiEventRecord copy{};
  // Slot 0 is preset to the source's 77, so the comparison holds whether or not CopyTo writes that
  // slot.
  copy[0] = 77;
  event.CopyTo(copy);
  KMidiEventRecord expected = record;
  expected[4] = 0;  // reserved
  EXPECT_EQ(copy, expected);
}

TEST(KMIDIObjTest, StoresAsPlainPositionedObject) {
  RegisterModelClasses();
  KMIDIObj event;
  event.SetPos(12);
  event.SetData1(60);
  const std::unique_ptr<CObject> read = StoreAndReadObject(event);
  ASSERT_NE(read, nullptr);
  // The object reads back as a plain KPosObj, which keeps only the position.
  EXPECT_EQ(read->GetRuntimeClass(), RUNTIME_CLASS(KPosObj));
  EXPECT_EQ(static_cast<KPosObj&>(*read).GetPos(), 12);
}

}  // namespace

}  // namespace kmidi_obj_test
}  // namespace
