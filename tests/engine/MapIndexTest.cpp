// The key index of a comparison: paths of key texts, one level per key column.
#include "TestHarness.h"

#include <memory>

#include "engine/MapIndex.h"

TEST(MapIndex, ContainsExactlyThePathsAdded)
{
    MapIndex index;
    // One text per key column, outermost column first.
    MapIndex::KeyPath path = {"1", "a"};
    index.add(path);
    // add takes the texts out of the path, so the variable must be filled again before the next
    // add.
    EXPECT_TRUE(path.empty()) << "the path is consumed";
    path = {"1", "b"};
    index.add(path);
    // An empty text is a valid key level.
    path = {"2", ""};
    index.add(path);

    using P = MapIndex::KeyPath;
    EXPECT_TRUE(index.contains(P{"1", "a"}));
    EXPECT_TRUE(index.contains(P{"1", "b"}));
    EXPECT_TRUE(index.contains(P{"2", ""}));
    EXPECT_FALSE(index.contains(P{"1", "c"}));
    EXPECT_FALSE(index.contains(P{"2", "a"}));
    // Level order matters: the same texts in reverse are not found.
    EXPECT_FALSE(index.contains(P{"a", "1"}));
    EXPECT_FALSE(index.contains(P{"3"}));
    // A path that begins an added path is also contained, down to the empty path.
    EXPECT_TRUE(index.contains(P{"1"})) << "a leading part of a path";
    EXPECT_TRUE(index.contains(P{})) << "an empty path";
    // A path longer than any added path is never contained.
    EXPECT_FALSE(index.contains(P{"1", "a", "x"}));
    // A non-ASCII key is absent until it is added.
    EXPECT_TRUE(index.contains(P{wxString::FromUTF8("\xc3\xa9")}) == false);
    path = {wxString::FromUTF8("\xc3\xa9")};
    index.add(path);
    EXPECT_TRUE(index.contains(P{wxString::FromUTF8("\xc3\xa9")}));
}

TEST(MapIndex, CopiesAreIndependent)
{
    auto original = std::make_unique<MapIndex>();
    MapIndex::KeyPath path = {"1", "a"};
    original->add(path);
    // The copy takes a deep copy of the tree: later adds to the original are not seen, and
    // destroying the original leaves it intact.
    MapIndex copy(*original);
    path = {"2", "b"};
    original->add(path);
    EXPECT_FALSE(copy.contains({"2", "b"}));
    original.reset();
    EXPECT_TRUE(copy.contains({"1", "a"})) << "the copy owns its own tree";

    MapIndex assigned;
    assigned = copy;
    path = {"3", "c"};
    copy.add(path);
    EXPECT_FALSE(assigned.contains({"3", "c"}));
    EXPECT_TRUE(assigned.contains({"1", "a"}));

    // A moved-from index hands its tree over; the new one answers the same.
    MapIndex moved(std::move(assigned));
    EXPECT_TRUE(moved.contains({"1", "a"}));
}
