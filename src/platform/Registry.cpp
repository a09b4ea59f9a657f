/*
 * Emulates the registry key calls over the settings store, where only HKEY_CURRENT_USER\Software,
 * the program's key below it and that key's direct subkeys (groups) exist, and each group holds at
 * most one string value. Open keys are integer ids in a process-wide table, and each id maps to
 * the root or to one group name. Every public call first runs Resolve to turn a handle and subkey
 * path into a Target, then acts on CurrentSettingsStore. A group handle can outlive its group;
 * calls on such a handle report ERROR_KEY_DELETED instead of not found.
 */
#include "platform/Registry.h"

#include <array>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/SettingsStore.h"

namespace {

// The predefined HKEY_CURRENT_USER value. It is compared as an integer and never enters the table,
// so Resolve needs no lookup for it and closing it always succeeds.
constexpr std::uintptr_t kCurrentUser = 0x80000001u;

// What an open handle stands for: the root "Software\Stavlin" or one group.
struct OpenKey {
  bool isRoot = false;
  std::string group;
};

struct HandleTable {
  std::map<std::uintptr_t, OpenKey> open;
  // Each new handle takes the next id by counting up; erasing a closed id from the table leaves it
  // unknown to Resolve, which then answers ERROR_INVALID_HANDLE.
  std::uintptr_t next = 0x1000;
};

HandleTable& Handles() {
  static HandleTable table;
  return table;
}

// Hands out the id itself as the opaque HKEY; the entry stays in the table until RegCloseKey
// erases it.
HKEY NewHandle(OpenKey key) {
  HandleTable& table = Handles();
  const std::uintptr_t id = table.next++;
  table.open.emplace(id, std::move(key));
  return reinterpret_cast<HKEY>(id);
}

enum class Place { kCurrentUser, kRoot, kGroup, kElsewhere };

// The key a handle and subkey path name.
struct Target {
  Place place = Place::kElsewhere;
  std::string group;
  // The path named an open group handle itself, whose group may since have
  // been deleted.
  bool groupHandle = false;
};

bool SameName(std::string_view a, std::string_view b) { return KSettingsTable::SameName(a, b); }

bool IsEmpty(LPCTSTR subKey) { return !subKey || !*subKey; }

// Works out which key hKey and subKey name, as the full path below
// HKEY_CURRENT_USER. Fails on an unknown handle or an empty path component.
LONG Resolve(HKEY hKey, LPCTSTR subKey, Target& target) {
  // The path's components, looked at where they stand (the preferences are
  // read with a query per group at every start): a group's path has three, and
  // a fourth only says that the path reaches further.
  std::array<std::string_view, 4> path;
  std::size_t count = 0;
  const auto add = [&path, &count](std::string_view part) {
    // Components past the fourth are still counted, so a deeper path such as Software, the program
    // key, Fonts, Sub gives a count of 4 and is classed as elsewhere rather than being cut down to
    // a group.
    if (count < path.size()) path[count] = part;
    ++count;
  };
  const std::uintptr_t id = reinterpret_cast<std::uintptr_t>(hKey);
  if (id != kCurrentUser) {
    const auto it = Handles().open.find(id);
    if (it == Handles().open.end()) return ERROR_INVALID_HANDLE;
    add("Software");
    add("Stavlin");
    if (!it->second.isRoot) {
      add(it->second.group);
      // Only a group handle with no subkey names the group itself; any subkey below a group handle
      // adds a fourth component and so falls outside.
      target.groupHandle = IsEmpty(subKey);
    }
  }
  if (!IsEmpty(subKey)) {
    std::string_view rest(subKey);
    for (;;) {
      const size_t slash = rest.find('\\');
      const std::string_view part = rest.substr(0, slash);
      // Empty components, from a leading, trailing or doubled backslash, fail the call rather than
      // being skipped.
      if (part.empty()) return ERROR_INVALID_PARAMETER;
      add(part);
      if (slash == std::string_view::npos) break;
      rest.remove_prefix(slash + 1);
    }
  }

  if (count == 0) {
    target.place = Place::kCurrentUser;
  } else if (count >= 2 && count <= 3 && SameName(path[0], "Software") && SameName(path[1], "Stavlin")) {
    target.place = count == 2 ? Place::kRoot : Place::kGroup;
    if (count == 3) target.group = std::string(path[2]);
  } else {
    target.place = Place::kElsewhere;
  }
  return ERROR_SUCCESS;
}

LONG OpenOrCreate(HKEY hKey, LPCTSTR subKey, PHKEY result, bool create) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  Target target;
  if (const LONG error = Resolve(hKey, subKey, target); error != ERROR_SUCCESS) return error;
  // With no subkey the same handle comes back instead of a new table entry, after checking that a
  // group handle's group still exists.
  if (IsEmpty(subKey)) {
    if (target.groupHandle && !CurrentSettingsStore().Find(target.group)) return ERROR_KEY_DELETED;
    *result = hKey;
    return ERROR_SUCCESS;
  }
  switch (target.place) {
    case Place::kRoot:
      *result = NewHandle(OpenKey{true, {}});
      return ERROR_SUCCESS;
    case Place::kGroup:
      if (create) {
        if (CurrentSettingsStore().CreateGroup(target.group) != KSettingsResult::kDone)
          return ERROR_CANTWRITE;
      } else if (!CurrentSettingsStore().Find(target.group)) {
        return ERROR_FILE_NOT_FOUND;
      }
      *result = NewHandle(OpenKey{false, target.group});
      return ERROR_SUCCESS;
    case Place::kCurrentUser:
    case Place::kElsewhere:
      break;
  }
  // Keys above or outside the program key cannot be created (access denied) or opened (not found);
  // for example, "Software" alone gives a count of 1.
  return create ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
}

}  // namespace

LONG RegCreateKey(HKEY hKey, LPCTSTR subKey, PHKEY result) {
  return OpenOrCreate(hKey, subKey, result, true);
}

LONG RegOpenKey(HKEY hKey, LPCTSTR subKey, PHKEY result) { return OpenOrCreate(hKey, subKey, result, false); }

LONG RegQueryValue(HKEY hKey, LPCTSTR subKey, LPTSTR data, PLONG dataSize) {
  // A null data pointer with a size pointer asks only for the needed size, which includes the
  // terminating null.
  if (data && !dataSize) return ERROR_INVALID_PARAMETER;
  Target target;
  if (const LONG error = Resolve(hKey, subKey, target); error != ERROR_SUCCESS) return error;
  if (target.place != Place::kGroup) return ERROR_FILE_NOT_FOUND;
  const std::optional<KSettingsTable::Group> group = CurrentSettingsStore().Find(target.group);
  if (!group) return target.groupHandle ? ERROR_KEY_DELETED : ERROR_FILE_NOT_FOUND;
  if (!group->value) return ERROR_FILE_NOT_FOUND;
  if (!dataSize) return ERROR_SUCCESS;

  const std::string& text = *group->value;
  // A value whose size plus terminator would not fit a LONG reports ERROR_MORE_DATA with the LONG
  // maximum as its size.
  if (text.size() >= static_cast<size_t>(std::numeric_limits<LONG>::max())) {
    *dataSize = std::numeric_limits<LONG>::max();
    return ERROR_MORE_DATA;
  }
  const LONG needed = static_cast<LONG>(text.size() + 1);
  // Example: the value "abc" needs 4. A buffer size of 3 gets ERROR_MORE_DATA and 4 back, and
  // nothing is copied.
  if (data && *dataSize < needed) {
    *dataSize = needed;
    return ERROR_MORE_DATA;
  }
  if (data) {
    std::memcpy(data, text.data(), text.size());
    data[text.size()] = '\0';
  }
  *dataSize = needed;
  return ERROR_SUCCESS;
}

LONG RegQueryValueString(HKEY hKey, LPCTSTR subKey, std::string& text) {
  // What RegQueryValue gives, asked once: the key is looked up and its value
  // copied a single time.
  Target target;
  if (const LONG error = Resolve(hKey, subKey, target); error != ERROR_SUCCESS) return error;
  if (target.place != Place::kGroup) return ERROR_FILE_NOT_FOUND;
  std::optional<KSettingsTable::Group> group = CurrentSettingsStore().Find(target.group);
  if (!group) return target.groupHandle ? ERROR_KEY_DELETED : ERROR_FILE_NOT_FOUND;
  if (!group->value) return ERROR_FILE_NOT_FOUND;
  if (group->value->size() >= static_cast<size_t>(std::numeric_limits<LONG>::max())) return ERROR_MORE_DATA;
  // Find returns the group by value, so its string is moved out of this local copy without
  // touching the store.
  text = std::move(*group->value);
  return ERROR_SUCCESS;
}

LONG RegSetValue(HKEY hKey, LPCTSTR subKey, DWORD type, LPCTSTR data, DWORD dataSize) {
  if (type != REG_SZ || !data) return ERROR_INVALID_PARAMETER;
  Target target;
  if (const LONG error = Resolve(hKey, subKey, target); error != ERROR_SUCCESS) return error;
  // Only groups carry values, so the root and every other key refuse writes; dataSize is not
  // consulted.
  if (target.place != Place::kGroup) return ERROR_ACCESS_DENIED;
  if (target.groupHandle && !CurrentSettingsStore().Find(target.group)) return ERROR_KEY_DELETED;
  return CurrentSettingsStore().SetValue(target.group, data) == KSettingsResult::kDone ? ERROR_SUCCESS
                                                                                       : ERROR_CANTWRITE;
}

LONG RegDeleteKey(HKEY hKey, LPCTSTR subKey) {
  if (IsEmpty(subKey)) return ERROR_INVALID_PARAMETER;
  Target target;
  if (const LONG error = Resolve(hKey, subKey, target); error != ERROR_SUCCESS) return error;
  switch (target.place) {
    case Place::kRoot:
      // The root counts as deleted only when no groups remain, and even then nothing is removed;
      // otherwise the call answers access denied.
      return CurrentSettingsStore().GroupNames().empty() ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
    case Place::kGroup:
      switch (CurrentSettingsStore().DeleteGroup(target.group)) {
        case KSettingsResult::kDone:
          return ERROR_SUCCESS;
        case KSettingsResult::kNotFound:
          return ERROR_FILE_NOT_FOUND;
        case KSettingsResult::kWriteFailed:
          return ERROR_CANTWRITE;
      }
      // Reached only for a store result other than the three handled above.
      return ERROR_CANTWRITE;
    case Place::kCurrentUser:
    case Place::kElsewhere:
      break;
  }
  return ERROR_FILE_NOT_FOUND;
}

LONG RegCloseKey(HKEY hKey) {
  const std::uintptr_t id = reinterpret_cast<std::uintptr_t>(hKey);
  if (id == kCurrentUser) return ERROR_SUCCESS;
  // Closing a handle leaves its group untouched; erase returns 1 only for an id that is in the
  // table.
  return Handles().open.erase(id) == 1 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
