#pragma once
// A new score that reads ABC text as File | Import | ABC File does and
// writes itself as File | Export | Full Score As MIDI File and Full Score as
// ABC File do; the MIDI file's notes are read back with midicsv.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "midi/LinePlayEvents.h"
#include "platform/Clipboard.h"
#include "support/MidiCsvTable.h"
#include "support/TempFolder.h"
#include "view_exchange/TranslateFixture.h"

namespace viewtest {

class AbcScoreFixture : public TranslateFixture {
 protected:
  void SetUp() override {
    TranslateFixture::SetUp();
    InstallLinePlayInterpreter();
    previous_ = SetClipboardPort(&clipboard_);
    StartNewScore();
  }
  void TearDown() override {
    SetClipboardPort(previous_);
    KListLine::SetPlayTextInterpreter(nullptr);
    TranslateFixture::TearDown();
  }

  // File | New: a score of a title line and a text line with the caret.
  void StartNewScore() {
    if (view != nullptr) {
      view.reset();
      doc.DeleteContents();
      lines.clear();
      MakeView();
    }
    AddText("");
    AddText("");
    Layout(1);
  }

  // The text saved as a file and imported.
  void ImportAbcText(const std::string& text) {
    const std::filesystem::path file = folder.Path() / "tune.abc";
    std::ofstream(file, std::ios::binary) << text;
    ImportAbc(file);
  }

  // The notes of the score's MIDI export, in order of onset and pitch.
  std::vector<midicsv::PlayedNote> ExportedNotes() {
    const std::filesystem::path file = folder.Path() / "tune.mid";
    std::filesystem::remove(file);
    ui.AnswerSaveFile([file](KSaveFileRequest& request) {
      request.fileName = CString::FromUtf8(file.string());
      return true;
    });
    EXPECT_TRUE(Run(cmd::kExportMidi));
    if (!std::filesystem::exists(file)) {
      ADD_FAILURE() << "no MIDI file was written";
      return {};
    }
    return midicsv::PlayedNotes(midicsv::Run(file));
  }

  // The text of the window the ABC export opens.
  std::string ExportedAbc() {
    view->UpdateSelection(0, 0, 0, 0, CStavlinView::kSelClear);
    const std::size_t before = frame.textDocuments.size();
    EXPECT_TRUE(Run(cmd::kExportAbc));
    if (frame.textDocuments.size() != before + 1) {
      ADD_FAILURE() << "the ABC export opened no text window";
      return {};
    }
    return std::string(frame.textDocuments.back().second.View());
  }

  stavlin_test::TempFolder folder{"abcscore"};

 private:
  MemoryClipboard clipboard_;
  ClipboardPort* previous_ = nullptr;
};

// A note heard: onset (from the first note's onset) and length in units of
// some ticks (a quarter is 480 ticks); an onset or length off the units' grid
// is -1.
struct Heard {
  long onset;
  int pitch;
  long length;
};

inline std::vector<Heard> InUnits(const std::vector<midicsv::PlayedNote>& played, long unit) {
  std::vector<Heard> notes;
  const long first = played.empty() ? 0 : played.front().onset;
  for (const midicsv::PlayedNote& note : played) {
    const long onset = note.onset - first;
    notes.push_back({onset % unit == 0 ? onset / unit : -1, note.pitch, note.length % unit == 0 ? note.length / unit : -1});
  }
  return notes;
}

inline std::vector<Heard> InEighths(const std::vector<midicsv::PlayedNote>& played) { return InUnits(played, 240); }

// The notes, a line each; `unit` follows each onset and length ("/8" for
// eighths, nothing for ticks).
inline std::string Show(const std::vector<Heard>& notes, const std::string& unit = "/8") {
  std::string text;
  for (const Heard& n : notes) {
    text += "at " + std::to_string(n.onset) + unit + " key " + std::to_string(n.pitch) + " for " +
            std::to_string(n.length) + unit + "\n";
  }
  return text;
}

// A case of this folder's table tests: a tune and the notes it must sound,
// in order of onset and pitch.
struct HeardCase {
  const char* name;
  const char* abc;
  std::vector<Heard> heard;
};

inline void PrintTo(const HeardCase& c, std::ostream* out) { *out << c.name; }

}  // namespace viewtest
