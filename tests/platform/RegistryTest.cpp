/*
 * Tests the registry-style key calls (create, open, set, query, delete, close) that sit over the
 * settings store. Under the one allowed root path, each group holds a single text value. The
 * fixture makes a new in-memory store current for each test through a scope member, so values
 * written in one test are not seen in another. Two helpers open the root key and read a group's
 * default value into a fixed 1000-byte buffer. The tests then check handles, case-insensitive
 * names, buffer-size results, deletion order and error codes.
 */
#include "platform/Registry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/SettingsStore.h"

namespace {
namespace registry_test {

namespace {

class Registry : public ::testing::Test {
 protected:
  // Each fixture builds its own memory store, and the scope member keeps it current until the
  // fixture is destroyed.
  Registry() : scope_(std::make_unique<KMemorySettingsStore>()) {}

  // Opens "Software\Stavlin" as the preference reader does.
  HKEY OpenRoot() {
    HKEY root = nullptr;
    // RegCreateKey rather than RegOpenKey, so the root exists even in an empty store; EXPECT, not
    // ASSERT, because gtest's ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Stavlin", &root), ERROR_SUCCESS);
    return root;
  }

  // The default value of a group, read with the reader's 1000-byte buffer.
  std::string Query(HKEY key, const char* subKey, LONG* error = nullptr) {
    char buffer[1000];
    // Size goes in as the buffer's capacity and comes back as the bytes the value needs,
    // terminator included: 1201 for a 1200-character text, as a later test checks.
    LONG size = sizeof buffer;
    const LONG result = RegQueryValue(key, subKey, buffer, &size);
    if (error) *error = result;
    // A failed read yields a marker text, so it can never equal an expected value, not even the
    // empty one; callers that need the code pass error.
    return result == ERROR_SUCCESS ? std::string(buffer) : std::string("<failed>");
  }

  // Declared as a member, so the store is current before the test body runs and is released after
  // it.
  KSettingsStoreScope scope_;
};

TEST_F(Registry, TextsWrittenByEitherPathReadBackByteForByte) {
  // Empty comma fields, runs of blanks, high bytes and the empty string must each come back
  // exactly as written.
  const char* texts[] = {
      "1,0,530,0,1,,2,1,,",
      "16,0,0,0,700,0,0,0,0,3,2,1,25,Courier New",
      "E A D G B E  323742475156",
      "^D A D G A D  38455055576250-Open D\x96low \x80",
      "",
  };
  HKEY root = OpenRoot();
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // Written through the full path, read through the open root key with the
    // name in another case, and the other way round.
    ASSERT_EQ(RegSetValue(HKEY_CURRENT_USER, "Software\\Stavlin\\LineGroups", REG_SZ, text, 0),
              ERROR_SUCCESS);
    EXPECT_EQ(Query(root, "LINEGROUPS"), text);
    ASSERT_EQ(RegSetValue(root, "linegroups", REG_SZ, text, 0), ERROR_SUCCESS);
    EXPECT_EQ(Query(HKEY_CURRENT_USER, "software\\stavlin\\LineGroups"), text);
  }
  // Both spellings and both paths reach one group, which keeps the spelling it was first written
  // with.
  EXPECT_EQ(CurrentSettingsStore().GroupNames(), std::vector<std::string>{"LineGroups"});
  EXPECT_EQ(RegCloseKey(root), ERROR_SUCCESS);
}

TEST_F(Registry, MissingGroupOrValueFailsSoTheReaderWritesItsDefault) {
  HKEY root = OpenRoot();
  LONG error = 0;
  Query(root, "PgMargins", &error);
  EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);

  std::string text = "kept";
  // On failure the output string is left as it was, so a caller can preset its default in it.
  EXPECT_EQ(RegQueryValueString(root, "PgMargins", text), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(text, "kept");
  HKEY group = nullptr;
  EXPECT_EQ(RegOpenKey(root, "PgMargins", &group), ERROR_FILE_NOT_FOUND);
  // Creating the group makes a key with no value, so the query below still fails.
  ASSERT_EQ(RegCreateKey(root, "PgMargins", &group), ERROR_SUCCESS);
  Query(root, "PgMargins", &error);
  EXPECT_EQ(error, ERROR_FILE_NOT_FOUND) << "a key without a value has nothing to read";

  // A null subkey writes the key's own default value; the same text is then read through an empty
  // subkey on the group and through the group's name on the root.
  ASSERT_EQ(RegSetValue(group, nullptr, REG_SZ, "25,25,25,25,0,9,9,9,9", 0), ERROR_SUCCESS);
  EXPECT_EQ(Query(group, ""), "25,25,25,25,0,9,9,9,9");
  EXPECT_EQ(Query(root, "PgMargins"), "25,25,25,25,0,9,9,9,9");
  EXPECT_EQ(RegCloseKey(group), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(root), ERROR_SUCCESS);
}

TEST_F(Registry, AValueLongerThanTheBufferFailsWithoutTouchingIt) {
  // 1200 characters plus the terminator make 1201 bytes, more than the 1000-byte buffer the reader
  // uses.
  const std::string text(1200, 'x');
  ASSERT_EQ(RegSetValue(HKEY_CURRENT_USER, "Software\\Stavlin\\AltTunings", REG_SZ, text.c_str(), 0),
            ERROR_SUCCESS);
  struct Case {
    LONG bufferSize;
    LONG result;
  };
  const LONG needed = static_cast<LONG>(text.size() + 1);
  for (const Case& c :
       {Case{1000, ERROR_MORE_DATA}, Case{needed - 1, ERROR_MORE_DATA}, Case{needed, ERROR_SUCCESS}}) {
    SCOPED_TRACE(c.bufferSize);
    // Sixteen guard bytes past the stated size let the failure check see a write anywhere in or
    // beyond the buffer.
    std::string buffer(static_cast<size_t>(c.bufferSize) + 16, '#');
    LONG size = c.bufferSize;
    EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, "Software\\Stavlin\\AltTunings", buffer.data(), &size),
              c.result);
    // Size reports the needed byte count on success and on ERROR_MORE_DATA alike.
    EXPECT_EQ(size, needed);
    if (c.result == ERROR_SUCCESS) {
      EXPECT_EQ(std::string(buffer.c_str()), text);
    } else {
      EXPECT_EQ(buffer, std::string(buffer.size(), '#'));
    }
  }
  // The size alone, and the text whatever its length.
  LONG size = 0;
  // A null buffer asks for the size alone and succeeds.
  EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, "Software\\Stavlin\\AltTunings", nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, needed);
  std::string whole;
  // The string form grows its output to fit, so it reads all 1200 characters where the fixed
  // buffer could not.
  EXPECT_EQ(RegQueryValueString(HKEY_CURRENT_USER, "Software\\Stavlin\\AltTunings", whole), ERROR_SUCCESS);
  EXPECT_EQ(whole, text);
}

TEST_F(Registry, DeletingKeys) {
  HKEY root = OpenRoot();
  ASSERT_EQ(RegSetValue(root, "Midi", REG_SZ, "120,0,0,100,-1,1", 0), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValue(root, "AltTunings", REG_SZ, "^x", 0), ERROR_SUCCESS);
  HKEY midi = nullptr;
  // A second handle to Midi stays open, to see what it does once its group is gone.
  ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software\\Stavlin\\Midi", &midi), ERROR_SUCCESS);

  // The root goes only once it has no groups left.
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\Stavlin"), ERROR_ACCESS_DENIED);
  // Deletion matches names without case, and a second delete of the same group finds nothing.
  EXPECT_EQ(RegDeleteKey(root, "MIDI"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(root, "Midi"), ERROR_FILE_NOT_FOUND);
  LONG error = 0;
  Query(root, "Midi", &error);
  EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
  // The open handle outlives its key: reads and writes through it give ERROR_KEY_DELETED rather
  // than file not found, yet closing it still succeeds.
  Query(midi, nullptr, &error);
  EXPECT_EQ(error, ERROR_KEY_DELETED);
  EXPECT_EQ(RegSetValue(midi, nullptr, REG_SZ, "1", 0), ERROR_KEY_DELETED);
  EXPECT_EQ(Query(root, "AltTunings"), "^x");

  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\Stavlin\\AltTunings"), ERROR_SUCCESS);
  // With both groups gone the root can be deleted, and the store has no groups left.
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\Stavlin"), ERROR_SUCCESS);
  EXPECT_TRUE(CurrentSettingsStore().GroupNames().empty());
  EXPECT_EQ(RegCloseKey(midi), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(root), ERROR_SUCCESS);
}

TEST_F(Registry, RejectsBadHandlesArgumentsAndKeysOutsideTheStore) {
  HKEY root = OpenRoot();
  ASSERT_EQ(RegCloseKey(root), ERROR_SUCCESS);
  // A second close of the same handle fails, and a closed handle cannot be written through.
  EXPECT_EQ(RegCloseKey(root), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegSetValue(root, "Midi", REG_SZ, "1", 0), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);

  HKEY key = nullptr;
  // Only the root path and its direct groups are reachable: another key under Software is not
  // found or refused, a third level is refused, and an empty path part is a bad parameter.
  EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software\\Classes", &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Other", &key), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Stavlin\\Midi\\Deeper", &key), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\\\Stavlin", &key), ERROR_INVALID_PARAMETER);
  // After the failed creates the out-handle is still null.
  EXPECT_EQ(key, nullptr);
  // The root key itself takes no value; only groups hold values.
  EXPECT_EQ(RegSetValue(HKEY_CURRENT_USER, "Software\\Stavlin", REG_SZ, "1", 0), ERROR_ACCESS_DENIED);
  // Any type other than REG_SZ is refused.
  EXPECT_EQ(RegSetValue(HKEY_CURRENT_USER, "Software\\Stavlin\\Midi", 4, "1", 0), ERROR_INVALID_PARAMETER);
  char buffer[10];
  // A null size pointer is refused, even with a buffer given.
  EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, "Software\\Stavlin\\Midi", buffer, nullptr),
            ERROR_INVALID_PARAMETER);
  // None of the refused calls left a group behind.
  EXPECT_TRUE(CurrentSettingsStore().GroupNames().empty());
}

TEST_F(Registry, AChangeTheStoreCannotWriteFailsAndChangesNothing) {
  // The file would have to go below a plain file, which no one can do.
  const std::filesystem::path blocker =
      std::filesystem::temp_directory_path() / ("stavlin-registry-" + std::to_string(::getpid()));
  { std::ofstream(blocker) << "x"; }
  // The process id in the blocker's name keeps parallel test processes apart; this second scope
  // makes a file store current in place of the fixture's memory store.
  KSettingsStoreScope unwritable(std::make_unique<KFileSettingsStore>(blocker / "settings.txt"));

  // Both the write and the create fail with ERROR_CANTWRITE, and the query after them shows that
  // nothing was kept in memory either.
  EXPECT_EQ(RegSetValue(HKEY_CURRENT_USER, "Software\\Stavlin\\Midi", REG_SZ, "1", 0), ERROR_CANTWRITE);
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Stavlin\\Midi", &key), ERROR_CANTWRITE);
  LONG error = 0;
  Query(HKEY_CURRENT_USER, "Software\\Stavlin\\Midi", &error);
  EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
  std::filesystem::remove(blocker);
}

}  // namespace

}  // namespace registry_test
}  // namespace
