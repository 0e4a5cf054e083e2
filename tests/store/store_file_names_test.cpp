/*
 * Tests how a store name becomes file names: a semicolon splits the data and index base names,
 * spaces are dropped only from the last path component, and the extension is set on the last
 * component alone, however long the folder path is.
 */
#include <gtest/gtest.h>

#include "store/store_file_names.h"

TEST(SplitStoreName, SemicolonSeparatesDataAndIndexNames) {
    struct Case {
        const char* name;
        const char* data;
        const char* index;
    };
    // Anything after a second semicolon is ignored, and without a semicolon both names are the
    // same.
    const Case cases[] = {
        {"LIB;IDX", "LIB", "IDX"},
        {"A;B;C", "A", "B"},
        {"MY LIB", "MYLIB", "MYLIB"},
        {"/home/me/My Music/PLA VONA", "/home/me/My Music/PLAVONA", "/home/me/My Music/PLAVONA"},
        {"/data/LIB", "/data/LIB", "/data/LIB"},
    };
    for (const Case& c : cases) {
        const StoreBaseNames names = SplitStoreName(c.name);
        EXPECT_EQ(names.data, c.data) << c.name;
        EXPECT_EQ(names.index, c.index) << c.name;
    }
}

TEST(MakeStoreFileName, ReplacesAnExtensionOnlyInTheLastComponent) {
    EXPECT_EQ(MakeStoreFileName("LIB", "DAT"), "LIB.DAT");
    EXPECT_EQ(MakeStoreFileName("/data/LIB.OLD", "DAT"), "/data/LIB.DAT");
    EXPECT_EQ(MakeStoreFileName("/my.dir/LIB", "DAT"), "/my.dir/LIB.DAT");
    EXPECT_EQ(MakeStoreFileName("LIB", "DIA"), "LIB.DIA");
}

TEST(MakeStoreFileName, LongFolderPathsAreKeptWhole) {
    const std::string folder = "/" + std::string(200, 'f');
    EXPECT_EQ(MakeStoreFileName(folder + "/PLAVONA", "IXC"), folder + "/PLAVONA.IXC");
}
