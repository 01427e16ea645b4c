// Every file the plug-in writes (journal, settings file, Cabrillo file) under
// the faults a real machine brings: a full disk, a read-only current
// directory, the file replaced by a folder, a file another program cut short
// or filled with garbage. Each time the plug-in gives sane answers, reports
// what it could not do where it has a channel (the "Output" box, here on
// standard error), and never loses what it had written before.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "contract/log_helpers.h"
#include "contract/plugin_fixture.h"
#include "support/full_disk.h"

namespace fs = std::filesystem;

namespace {

const char kSettingsFile[] = "Plugins/ZOVA-RTTY.ini";
const char kCabrilloFile[] = "DL1ABC.cbr";

class FileFaultTest : public PluginTest {
protected:
    std::string Journal() const { return ReadFileBytes(JournalName()); }
    int Add(const HostQso& qso) { return CallAddData(*plugin, qso); }
    void Remove(const HostQso& qso) { CallRemoveData(*plugin, qso); }
    // GetResult0 with the text of the "Output" box it showed ("" for none).
    // Natively the box's text goes to standard error, caught here through a
    // pipe: a full disk (or a file-size limit) must not stop the catching.
    std::string ResultWithReport(std::string* summary = nullptr) {
        int ends[2];
        if (pipe(ends) != 0) return "pipe failed";
        std::fflush(stderr);
        const int saved = dup(STDERR_FILENO);
        dup2(ends[1], STDERR_FILENO);
        close(ends[1]);
        const std::string text = Result();
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
        std::string err;
        char buffer[4096];
        for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;) err.append(buffer, size_t(got));
        close(ends[0]);
        if (summary) *summary = text;
        const size_t at = err.find("Output: ");
        return at == std::string::npos ? "" : err.substr(at + 8, err.find('\n', at) - at - 8);
    }
    HostReset ExportReset() const {
        HostReset reset = DefaultReset();
        reset.cabrilloExport = 1;
        return reset;
    }
    // A reset, two rejected QSOs and a counted one.
    void StartLog() {
        CallReset(*plugin, DefaultReset());
        ASSERT_EQ(Add(rejectedA), 0);
        ASSERT_EQ(Add(rejectedB), 0);
        ASSERT_EQ(Add(counted), 1);
    }
    const HostQso rejectedA = MakeQso("K1ABC", "160m", "0001", 0);
    const HostQso rejectedB = MakeQso("W1AW", "160m", "0002", 1);
    const HostQso counted = MakeQso("G4ABC", "20m", "0003", 2);
};

// The bytes of a literal, NUL bytes included.
template <size_t N>
std::string Bytes(const char (&text)[N]) {
    return std::string(text, N - 1);
}

std::string Line(const std::string& text, const std::string& start) {
    const size_t at = text.find(start);
    return at == std::string::npos ? "" : text.substr(at, text.find("\r\n", at) - at);
}

TEST_F(FileFaultTest, FullDiskKeepsEveryFileAsItWasWritten) {
    FullDisk disk(dir->path() / "disk");
    WriteFileBytes(kSettingsFile, "[Settings]\r\nName=Hans\r\nClaimed=7\r\n");
    CallReset(*plugin, ExportReset());
    ASSERT_EQ(Add(rejectedA), 0);
    ASSERT_EQ(Add(counted), 1);
    ASSERT_EQ(ResultWithReport(), "File produced: DL1ABC.cbr");
    const std::string journal = Journal();
    const std::string settings = ReadFileBytes(kSettingsFile);
    const std::string cabrillo = ReadFileBytes(kCabrilloFile);
    ASSERT_NE(settings.find("Claimed=1\r\n"), std::string::npos) << settings;

    disk.Fill();
    Remove(rejectedA);  // the journal's rewrite fails
    EXPECT_EQ(Journal(), journal);
    // An appended line may still fit in the file's last block; never a part of one.
    EXPECT_EQ(Add(rejectedB), 0);
    const std::string appended = Journal();
    EXPECT_TRUE(appended == journal || appended == journal + JournalLineOf(rejectedB, kWrongBand))
        << appended;
    EXPECT_EQ(Add(MakeQso("K1ABC", "40m")), 1);  // a second band: the score changes
    std::string summary;
    const std::string report = ResultWithReport(&summary);
    EXPECT_EQ(report.rfind("Could not ", 0), 0u) << report;
    EXPECT_NE(report.find(kCabrilloFile), std::string::npos) << report;
    EXPECT_NE(report.find(disk.Mounted() ? "No space left on device" : "File too large"),
              std::string::npos)
        << report;
    EXPECT_EQ(Line(summary, "Total"), "Total\t 2\t  2\t    2") << summary;

    EXPECT_EQ(Journal(), appended);
    EXPECT_EQ(ReadFileBytes(kSettingsFile), settings);
    EXPECT_EQ(ReadFileBytes(kCabrilloFile), cabrillo);
    EXPECT_FALSE(FileExists(JournalName() + ".tmp"));
    EXPECT_FALSE(FileExists(std::string(kCabrilloFile) + ".tmp"));

    // With room again, the next calls bring every file up to date.
    disk.Free();
    Remove(MakeQso("NOBODY"));
    EXPECT_EQ(Journal(), std::string(kRewrittenHeader) + JournalLineOf(rejectedB, kWrongBand));
    EXPECT_EQ(ResultWithReport(), "File produced: DL1ABC.cbr");
    EXPECT_NE(ReadFileBytes(kSettingsFile).find("Name=Hans\r\nClaimed=4\r\n"), std::string::npos)
        << ReadFileBytes(kSettingsFile);
    EXPECT_NE(ReadFileBytes(kCabrilloFile).find("K1ABC"), std::string::npos);
}

TEST_F(FileFaultTest, ReadOnlyCurrentDirectoryLosesNothingAndStillScores) {
    const std::string settings = "[Settings]\r\nStart=1\r\nName=Hans\r\n";
    ReadOnlyFolder folder(dir->path() / "readonly", {{kSettingsFile, settings}});
    if (!folder.Skip().empty()) GTEST_SKIP() << folder.Skip();
    fs::current_path(dir->path() / "readonly");

    CallReset(*plugin, DefaultReset());
    EXPECT_FALSE(FileExists(JournalName()));
    EXPECT_EQ(Add(rejectedA), 0);
    EXPECT_EQ(Add(rejectedB), 0);
    EXPECT_EQ(Add(counted), 1);
    Remove(rejectedB);
    // No journal could be written: the bad QSOs are counted from memory.
    const std::string summary = Result();
    EXPECT_EQ(Line(summary, "Bad QSO"), "Bad QSO\t 1") << summary;
    EXPECT_EQ(Line(summary, "Total"), "Total\t 1\t  1\t    1") << summary;
    EXPECT_EQ(ReadFileBytes(kSettingsFile), settings);

    CallReset(*plugin, ExportReset());
    EXPECT_EQ(Add(counted), 1);
    const std::string report = ResultWithReport();
    EXPECT_EQ(report.rfind("Could not create the file DL1ABC.cbr: ", 0), 0u) << report;
    EXPECT_EQ(ReadFileBytes(kSettingsFile), settings);
    fs::current_path(dir->path());
}

TEST_F(FileFaultTest, FilesReplacedByFoldersAreLeftAloneAndCatchUpLater) {
    StartLog();
    for (const std::string& name : {JournalName(), std::string(kSettingsFile)}) {
        fs::remove(name);
        fs::create_directory(name);
    }

    EXPECT_EQ(Add(MakeQso("AB1C", "160m")), 0);
    Remove(rejectedA);
    const std::string summary = Result();
    EXPECT_EQ(Line(summary, "Bad QSO"), "Bad QSO\t 2") << "counted from memory\n" << summary;
    EXPECT_TRUE(fs::is_directory(JournalName()));
    EXPECT_TRUE(fs::is_directory(kSettingsFile));
    EXPECT_FALSE(FileExists(JournalName() + ".tmp"));
    EXPECT_FALSE(FileExists(std::string(kSettingsFile) + ".tmp"));

    // Once the folders are gone, the next deletion and result write them whole.
    fs::remove(JournalName());
    fs::remove(kSettingsFile);
    Remove(MakeQso("NOBODY"));
    EXPECT_EQ(Journal(), std::string(kRewrittenHeader) + JournalLineOf(rejectedB, kWrongBand) +
                             JournalLineOf(MakeQso("AB1C", "160m"), kWrongBand));
    Result();
    EXPECT_EQ(ReadFileBytes(kSettingsFile), "[Settings]\r\nClaimed=1\r\n");
}

TEST_F(FileFaultTest, AJournalCutShortOrFilledWithGarbageIsRewrittenWhole) {
    StartLog();
    const std::string whole = Journal();
    // Another program cut the journal in the middle of a line ...
    WriteFileBytes(JournalName(), whole.substr(0, whole.size() - 12));
    EXPECT_EQ(Line(Result(), "Bad QSO"), "Bad QSO\t 1");
    // ... or wrote garbage into it: NUL bytes, a long line, no line end.
    WriteFileBytes(JournalName(), Bytes("\0\xff\r\rQSO: ") + std::string(100000, 'x') +
                                      "\n   WRONG BAND !!!\nQSO:  1   WRONG MODE !!!");
    EXPECT_EQ(Line(Result(), "Bad QSO"), "Bad QSO\t 1") << "the one well-formed bad line";
    // The next deletion writes the journal from what the plug-in knows.
    Remove(rejectedA);
    EXPECT_EQ(Journal(), std::string(kRewrittenHeader) + JournalLineOf(rejectedB, kWrongBand));
    EXPECT_EQ(Line(Result(), "Bad QSO"), "Bad QSO\t 1");
}

TEST_F(FileFaultTest, SettingsFileWithGarbageAHugeLineOrNoLineEndKeepsItsKeys) {
    const std::string huge(1 << 20, 'x');
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"no line end", "[Settings]\r\nName=Hans\r\nStart=1"},
        {"a 1 MB line", huge + "\r\n[Settings]\r\nName=Hans\r\nStart=1\r\n"},
        {"a 1 MB value", "[Settings]\r\nName=Hans\r\nSoapBox=" + huge + "\r\nStart=1\r\n"},
        {"garbage", Bytes("\0\xff\xfe[Settings\r\n=\r\n[Settings]\r\nName=Hans\r\n\0=\0\r\n"
                          "Start=1\n\r\r\n")},
        {"cut short", "[Settings]\r\nName=Hans\r\nStart=1\r\nClai"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(kSettingsFile, c.bytes);
        CallReset(*plugin, DefaultReset());  // reads Start=1, writes Start=0
        EXPECT_EQ(Add(counted), 1);
        Result();  // writes Claimed=1
        const std::string after = ReadFileBytes(kSettingsFile);
        EXPECT_NE(after.find("[Settings]\r\nName=Hans\r\n"), std::string::npos);
        EXPECT_NE(after.find("\r\nStart=0\r\n"), std::string::npos);
        EXPECT_NE(after.find("\r\nClaimed=1\r\n"), std::string::npos);
        if (c.bytes.find(huge) != std::string::npos) {
            EXPECT_NE(after.find(huge), std::string::npos) << "the huge line is kept";
        }
    }
}

}  // namespace
