// Storing with object references refused: the archive keeps no record of the
// objects it writes, and a stream whose objects appear once each comes out
// byte for byte as the stream of an archive that records them, with the
// class references numbered the same, also past the long entry form.

#include <gtest/gtest.h>

#include <vector>

#include "ArchiveTestClasses.h"
#include "platform/CArchive.h"
#include "platform/CFile.h"

namespace {
namespace archive_store_without_references_test {

namespace {

std::vector<BYTE> Stored(const CObList& list, bool allowReferences) {
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  ar.SetObjectReferencesAllowed(allowReferences);
  const_cast<CObList&>(list).Serialize(ar);
  ar.Close();
  return file.Data();
}

// A group owning `notes` notes, an accent among them, and a lead note.
TGroup* Group(BYTE id, int notes) {
  auto* group = new TGroup;
  group->id = id;
  for (int i = 0; i < notes; ++i) group->children.AddTail(new TNote(static_cast<WORD>(i), i % 3 ? "" : "n"));
  group->children.AddTail(new TAccent(static_cast<WORD>(notes), 5));
  group->lead = new TNote(static_cast<WORD>(id), "lead");
  return group;
}

TEST(ArchiveStoreWithoutReferences, ObjectsMetOnceGiveTheBytesOfAnArchiveThatRecordsThem) {
  struct Case {
    const char* name;
    std::vector<int> groups;  // notes of each group, in order
    bool nullBetween;
  };
  // 0x7FFF entries and more: the classes met after that take the long form.
  const Case cases[] = {
      {"one small group", {2}, false},
      {"groups with a null between them", {1, 0, 3}, true},
      {"a group past the long entry form, then a class met again and a new one", {40000, 2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RegisterTestClasses();
    CObList list;
    for (std::size_t g = 0; g < c.groups.size(); ++g) {
      if (c.nullBetween && g > 0) list.AddTail(static_cast<CObject*>(nullptr));
      list.AddTail(Group(static_cast<BYTE>(g + 1), c.groups[g]));
    }
    // A class first met past the long form: its record, then references.
    list.AddTail(new TAccent(1, 2));
    const std::vector<BYTE> recorded = Stored(list, true);
    EXPECT_EQ(Stored(list, false), recorded);

    // The stream reads back with references refused, to the same bytes.
    CObList loaded;
    {
      CMemFile file(recorded);
      CArchive ar(&file, CArchive::load);
      ar.SetObjectReferencesAllowed(false);
      loaded.Serialize(ar);
    }
    EXPECT_EQ(loaded.GetCount(), list.GetCount());
    EXPECT_EQ(Stored(loaded, false), recorded);
    DeleteElements(loaded);
    DeleteElements(list);
  }
}

TEST(ArchiveStoreWithoutReferences, AnObjectMetTwiceIsWrittenWholeTwice) {
  RegisterTestClasses();
  CObList list;
  auto* note = new TNote(7, "x");
  list.AddTail(note);
  list.AddTail(note);
  const std::vector<BYTE> stored = Stored(list, false);
  // The count, the class record and the note, then a class reference and the
  // note again (not a reference to entry 2).
  const std::vector<BYTE> expected = {0x02, 0x00, 0xFF, 0xFF, 0x5A, 0x00, 0x05, 0x00, 'T',  'N',  'o', 't',
                                      'e',  0x07, 0x00, 0x01, 'x',  0x01, 0x80, 0x07, 0x00, 0x01, 'x'};
  EXPECT_EQ(stored, expected);
  list.RemoveAll();
  delete note;
}

}  // namespace

}  // namespace archive_store_without_references_test
}  // namespace
