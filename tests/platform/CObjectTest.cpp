/*
 * These tests cover the runtime class records that RUNTIME_CLASS returns for the test classes.
 * They check derivation along the base chain, IsKindOf and GetRuntimeClass on instances, and that
 * CreateObject and IsSerializable apply only to serializable classes. They also check the name
 * registry, which FromName searches by exact name.
 */
#include "ArchiveTestClasses.h"

#include "platform/CObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {
namespace c_object_test {

namespace {

class CObjectTest : public testing::Test {
 protected:
  // Registers the test classes before every test so that FromName can find them; registering them
  // again is expected to be harmless.
  void SetUp() override { RegisterTestClasses(); }
};

TEST_F(CObjectTest, DerivationFollowsTheBaseChain) {
  struct Case {
    const CRuntimeClass* cls;
    const CRuntimeClass* base;
    bool derived;
  };
  // Every class counts as derived from itself and from each base up to CObject, never from one of
  // its own derived classes, and never from a null base.
  const Case cases[] = {
      {RUNTIME_CLASS(TAccent), RUNTIME_CLASS(TAccent), true},
      {RUNTIME_CLASS(TAccent), RUNTIME_CLASS(TNote), true},
      {RUNTIME_CLASS(TAccent), RUNTIME_CLASS(CObject), true},
      {RUNTIME_CLASS(TNote), RUNTIME_CLASS(TAccent), false},
      {RUNTIME_CLASS(TGroup), RUNTIME_CLASS(TNote), false},
      {RUNTIME_CLASS(TNote), nullptr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.cls->IsDerivedFrom(c.base), c.derived) << c.cls->m_lpszClassName;
  }
  const TAccent accent;
  EXPECT_TRUE(accent.IsKindOf(RUNTIME_CLASS(TNote)));
  EXPECT_EQ(accent.GetRuntimeClass(), RUNTIME_CLASS(TAccent));
  EXPECT_STREQ(RUNTIME_CLASS(TAccent)->m_lpszClassName, "TAccent");
  EXPECT_EQ(RUNTIME_CLASS(TAccent)->m_wSchema, 90u);
}

TEST_F(CObjectTest, OnlySerialClassesAreCreatedAndStored) {
  // CreateObject returns a new object that the caller owns, so unique_ptr deletes it at the end of
  // the test.
  const std::unique_ptr<CObject> created(RUNTIME_CLASS(TAccent)->CreateObject());
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->GetRuntimeClass(), RUNTIME_CLASS(TAccent));
  EXPECT_TRUE(created->IsSerializable());

  // TPlain has a runtime class record but is not serializable, so it cannot be created by name.
  EXPECT_EQ(RUNTIME_CLASS(TPlain)->CreateObject(), nullptr);
  EXPECT_FALSE(RUNTIME_CLASS(TPlain)->IsSerializable());
  EXPECT_FALSE(RUNTIME_CLASS(CObject)->IsSerializable());
}

TEST_F(CObjectTest, RegistryFindsExactNamesOnly) {
  EXPECT_EQ(CRuntimeClass::FromName("TGroup"), RUNTIME_CLASS(TGroup));
  EXPECT_EQ(CRuntimeClass::FromName(CString("TNote")), RUNTIME_CLASS(TNote));
  // Lookup is case-sensitive and does not trim, so lowercase or a trailing blank finds nothing,
  // and a null name gives null.
  EXPECT_EQ(CRuntimeClass::FromName("tgroup"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName("TGroup "), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);

  // Registering again is harmless; another record under a taken name is not.
  EXPECT_NO_THROW(RegisterTestClasses());
  // A second record under the taken name TNote must throw logic_error and leave the registered
  // TNote record in place. It is static so that its address would stay valid if the registry kept
  // it.
  static const CRuntimeClass impostor = {"TNote", 0, 90, nullptr, RUNTIME_CLASS(CObject)};
  EXPECT_THROW(CRuntimeClass::Register(&impostor), std::logic_error);
  EXPECT_EQ(CRuntimeClass::FromName("TNote"), RUNTIME_CLASS(TNote));
}

}  // namespace

}  // namespace c_object_test
}  // namespace
