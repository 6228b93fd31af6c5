/*
 * Tests TextInputStream's line splitting and UTF-16 decoding, and FolderItem's opening, existence
 * checks and deletion of files. The fixture gives each FolderItem test its own temp folder, named
 * by process id and test name and removed afterwards. It writes files in binary mode so the bytes
 * reach the disk unchanged. allLines reads a stream until EndOfFile so whole results can be
 * compared at once.
 */
#include "platform/folder_item.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FolderItemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path()
            / ("folder_item_test_" + std::to_string(::getpid()) + "_"
               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string write(const std::string &name, const std::string &bytes)
    {
        const auto p = dir / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }

    std::filesystem::path dir;
};

std::vector<std::string> allLines(TextInputStream &in)
{
    std::vector<std::string> lines;
    while (!in.EndOfFile())
        lines.push_back(in.ReadLine());
    return lines;
}

} // namespace

TEST(TextInputStream, LineEndsLfCrlfAndCrAlone)
{
    struct Case
    {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // LF, CRLF and a lone CR each end one line, so two CRs, or an LF followed by CRLF, leave an
    // empty line between them. A UTF-8 byte order mark is dropped, and a last line without an end
    // is kept.
    const Case cases[] = {
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"a\r\n\nb", {"a", "", "b"}},
        {"last without end", {"last without end"}},
        {"\xEF\xBB\xBFheader\nx", {"header", "x"}},
        {"", {}},
        {"\xEF\xBB\xBF", {}},
    };
    for (const auto &c : cases) {
        TextInputStream in(c.bytes);
        EXPECT_EQ(allLines(in), c.lines) << c.bytes;
        // Past the end, ReadLine returns empty text and the stream stays at its end.
        EXPECT_EQ(in.ReadLine(), "");
        EXPECT_TRUE(in.EndOfFile());
    }
}

TEST(TextInputStream, TextWithUtf16MarkIsReadAsUtf8)
{
    struct Case
    {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // A UTF-16 byte order mark selects the byte order and the text is converted to UTF-8. In the
    // third case a lone surrogate and the odd last byte each become the same three-byte sequence.
    const Case cases[] = {
        // "a<CR><LF>Ä" in both byte orders.
        {std::string("\xFF\xFE"
                     "a\0\r\0\n\0\xC4\0",
                     10),
         {"a", "\xC3\x84"}},
        {std::string("\xFE\xFF\0a\0\r\0\n\0\xC4", 10), {"a", "\xC3\x84"}},
        // A surrogate pair, a lone surrogate, an odd last byte.
        {std::string("\xFF\xFE\x3D\xD8\x00\xDE\n\0\x3D\xD8z\0!", 13),
         {"\xF0\x9F\x98\x80", "\xEF\xBF\xBDz\xEF\xBF\xBD"}},
        {std::string("\xFF\xFE"), {}},
        // Without a mark the bytes stand.
        {std::string("a\0\n\0", 4), {std::string("a\0", 2), std::string("\0", 1)}},
    };
    for (const auto &c : cases) {
        TextInputStream in(c.bytes);
        EXPECT_EQ(allLines(in), c.lines);
    }
}

TEST(TextInputStream, ReadAllGivesTheRestExactly)
{
    // ReadLine consumes the first CRLF. ReadAll then returns the rest with its line ends
    // unchanged, and a second ReadAll returns empty text.
    TextInputStream in("\xEF\xBB\xBF<!DOCTYPE x>\r\n<a>\r\n</a>\r");
    EXPECT_EQ(in.ReadLine(), "<!DOCTYPE x>");
    EXPECT_EQ(in.ReadAll(), "<a>\r\n</a>\r");
    EXPECT_TRUE(in.EndOfFile());
    EXPECT_EQ(in.ReadAll(), "");
}

TEST_F(FolderItemTest, OpenReadsTheWholeFileAndDeleteRemovesIt)
{
    const std::string path = write("report.txt", "one\rtwo\r\nthree");
    const FolderItem f(path);
    EXPECT_EQ(f.Name(), "report.txt");
    EXPECT_TRUE(f.Exists());
    // OpenAsTextFile reads the whole file at once, so the stream still yields it after Delete. A
    // second Delete returns false because the file is gone.
    const Ref<TextInputStream> in = f.OpenAsTextFile();
    EXPECT_TRUE(f.Delete());
    EXPECT_FALSE(f.Exists());
    EXPECT_FALSE(f.Delete());
    // The content was read before the file went away.
    EXPECT_EQ(in->ReadLine(), "one");
    EXPECT_EQ(in->ReadAll(), "two\r\nthree");
}

TEST_F(FolderItemTest, UnreadableFileIsAPlatformException)
{
    EXPECT_THROW(FolderItem((dir / "missing.txt").string()).OpenAsTextFile(), PlatformException);
    EXPECT_THROW(FolderItem(dir.string()).OpenAsTextFile(), PlatformException);
    // A pipe without a writer would block the open for ever.
    const std::string fifo = (dir / "pipe.txt").string();
    // mkfifo makes a named pipe with no writer, and OpenAsTextFile must throw for it rather than
    // wait.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_THROW(FolderItem(fifo).OpenAsTextFile(), PlatformException);
    // A default FolderItem names no file: opening it throws and Exists is false.
    EXPECT_THROW(FolderItem().OpenAsTextFile(), PlatformException);
    EXPECT_FALSE(FolderItem().Exists());
}

TEST_F(FolderItemTest, EmptyFileIsAtItsEnd)
{
    const Ref<TextInputStream> in = FolderItem(write("empty.txt", "")).OpenAsTextFile();
    EXPECT_TRUE(in->EndOfFile());
    EXPECT_EQ(in->ReadLine(), "");
}
