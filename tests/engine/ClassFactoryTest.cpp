/*
 * Checks the table of registered classes, object creation by name, and the services of a fresh
 * engine. The table test checks for distinct names and counts the creatable classes. The creation
 * test then makes those by name and expects a numbered error naming the class for the rest.
 */
#include <gtest/gtest.h>

#include <set>

#include <kwz210/Bob.h>
#include <kwz210/ClassFactory.h>
#include <kwz210/KwazelEngine.h>
#include <kwz210/Scene.h>
#include <kwz210/Shape.h>

namespace kwz {
namespace {

TEST(ClassFactory, RegistersThirtyOneClassesWithTheirInterfaces) {
  const auto classes = RegisteredClasses();
  ASSERT_EQ(classes.size(), 31u);
  std::set<std::string_view> names;
  int creatable = 0;
  for (const auto& c : classes) {
    names.insert(c.Name);
    EXPECT_EQ(c.InterfaceName, "_" + std::string(c.Name));
    creatable += c.Creatable;
  }
  // The set drops duplicates, so its size reaches 31 only if no name is registered twice.
  EXPECT_EQ(names.size(), 31u);
  EXPECT_EQ(creatable, 3);
}

TEST(ClassFactory, CreatesOnlyTheThreeCreatableClasses) {
  EXPECT_TRUE(CreateObject<KwazelEngine>("KwazelEngine"));
  EXPECT_TRUE(CreateObject<Bob>("Bob"));
  EXPECT_TRUE(CreateObject<Shape>("Shape"));
  for (const char* name : {"Scene", "Texture", "Nothing"}) {
    try {
      CreateObject<Scene>(name);
      ADD_FAILURE() << name;
    } catch (const Error& e) {
      EXPECT_EQ(e.Number(), err::CannotCreateObject);
      EXPECT_NE(e.Description().find(name), std::string::npos);
    }
  }
  // Shape can be created, so what fails here is asking for it as a Bob.
  EXPECT_THROW(CreateObject<Bob>("Shape"), Error);
}

TEST(ClassFactory, ServicesAreEmptyUntilStartUpAndUsingOneRaises91) {
  KwazelEngine engine;
  EXPECT_FALSE(engine.Scene());
  try {
    engine.Scene()->FrameRate();
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), err::ObjectNotSet);
  }
}

}  // namespace
}  // namespace kwz
