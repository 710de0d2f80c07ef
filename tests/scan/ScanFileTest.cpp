/*
 * Reads XDI files, plain column texts and raw beamline counts, and checks the table, the warnings
 * or the error that comes back. Files on disk go through readScanFile and texts built in place
 * through readScanText, whose file name argument both prefixes messages and helps to decide the
 * format. A fault ends either in a ScanError or in a table with warnings, and several tests hold
 * the exact wording, so changing a message in the reader means changing it here too.
 */
#include "scan/ScanFile.h"
#include "scan/ScanError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace vortela {
namespace {

// Both folders come from macros that the build must define as path strings. The XDI folder needs
// the subfolders data and baddata.
const std::filesystem::path XdiFolder = VORTELA_XDI_DIR;
const std::filesystem::path Fixtures = VORTELA_SCAN_FIXTURES;

std::vector<std::string> columnNames(const ScanTable& table) {
    std::vector<std::string> names;
    for (const ScanColumn& column : table.columns) {
        names.push_back(column.name);
    }
    return names;
}

TEST(ScanFileTest, GoodXdiFilesRead) {
    struct Case {
        const char* file;
        const char* element;
        const char* edge;
        std::vector<std::string> columns;
    };
    // An empty column list means that the names are not compared. The file nonxafs_1d.xdi names no
    // element or edge, and that must leave empty strings rather than refuse the file.
    const Case cases[] = {
        {"co_metal_rt.xdi", "Co", "K", {"energy", "mutrans", "i0"}},
        {"cu_metal_10K.xdi", "Cu", "K", {}},
        {"fe2o3_rt.xdi", "Fe", "K", {}},
        {"pt_metal_rt.xdi", "Pt", "L3", {"energy", "time", "itrans", "i0"}},
        {"zn_znse_rt.xdi", "Zn", "K", {"energy", "time", "i0", "itrans"}},
        {"nonxafs_1d.xdi", "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ScanTable table = readScanFile((XdiFolder / "data" / c.file).string());
        EXPECT_TRUE(table.isXdi);
        EXPECT_EQ(table.fileName, c.file);
        EXPECT_EQ(table.elementSymbol, c.element);
        EXPECT_EQ(table.edgeName, c.edge);
        EXPECT_GT(table.rowCount(), 20);
        if (!c.columns.empty()) {
            EXPECT_EQ(columnNames(table), c.columns);
        }
        for (const ScanColumn& column : table.columns) {
            // rowLines holds one line number per data row, so it fixes the length that each column
            // must have.
            EXPECT_EQ(column.values.size(), table.rowLines.size());
        }
    }
    // Every good file reads.
    for (const auto& entry : std::filesystem::directory_iterator(XdiFolder / "data")) {
        SCOPED_TRACE(entry.path().filename().string());
        // The folder itself is the list here, so a file added to it is tested without an entry in
        // the table above and must be readable.
        EXPECT_NO_THROW(readScanFile(entry.path().string()));
    }
}

TEST(ScanFileTest, CopperFoilKeepsItsHeader) {
    // This file sits among the broken ones but must read without any warning, which makes it the
    // baseline for its neighbours.
    const ScanTable table = readScanFile((XdiFolder / "baddata" / "bad_00.xdi").string());
    EXPECT_TRUE(table.warnings.empty());
    ASSERT_TRUE(table.monoDSpacing.has_value());
    EXPECT_DOUBLE_EQ(*table.monoDSpacing, 3.13553);
    EXPECT_EQ(table.comments,
              (std::vector<std::string>{"Cu foil Room Temperature", "measured at beamline 13-ID"}));
    EXPECT_EQ(table.columns.front().unit, "eV");
    // Line numbers count from 1 and include the header, so 28 lines come before the first data
    // row.
    EXPECT_EQ(table.rowLines.front(), 29);
    EXPECT_DOUBLE_EQ(table.columns[2].values[1], 531876.119084);
}

// BadFiles.txt says of each broken file whether a reader refuses it ("error msg") or reads it
// ("file read", with a note whose numbers 1, 2, 3 and 7 mean a warning).
TEST(ScanFileTest, BrokenFilesAreRefusedOrReadAsListed) {
    std::ifstream list(XdiFolder / "baddata" / "BadFiles.txt");
    ASSERT_TRUE(list.good());
    // Group 1 is the file, group 2 the verdict, group 3 the note with its brackets and group 4 the
    // digit alone. The note is optional and must follow the verdict without a blank.
    const std::regex entry(R"(^(bad_\d+\.xdi)\s+(error msg|file read)(\((\d)\))?)");
    int files = 0;
    for (std::string line; std::getline(list, line);) {
        std::smatch match;
        if (!std::regex_search(line, match, entry)) {
            // Lines of prose in the list do not match the pattern and are passed over.
            continue;
        }
        ++files;
        const std::string file = match[1];
        SCOPED_TRACE(line);
        const std::string path = (XdiFolder / "baddata" / file).string();
        if (match[2] == "error msg") {
            try {
                readScanFile(path);
                ADD_FAILURE() << "read without complaint";
            } catch (const ScanError& error) {
                EXPECT_EQ(error.kind(), ScanErrorKind::Unreadable);
                // A refusal must point to a line of the file, and the file is given without its
                // folder.
                EXPECT_TRUE(std::string(error.what()).starts_with(file + ": line "))
                    << error.what();
                // The message must stay on one line, even when it quotes text from the broken
                // file.
                EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos);
            }
        } else {
            // The table is declared outside the macro so that it outlives the statement the macro
            // wraps and can be examined below.
            ScanTable table;
            ASSERT_NO_THROW(table = readScanFile(path));
            // A group that took no part in the match converts to an empty string, so a file
            // without a note is not required to give a warning. It may still give some, and the
            // loop below then checks how they begin.
            const std::string note = match[4];
            if (note == "1" || note == "2" || note == "3" || note == "7") {
                EXPECT_FALSE(table.warnings.empty());
            }
            for (const std::string& warning : table.warnings) {
                EXPECT_TRUE(warning.starts_with(file + ": ")) << warning;
            }
        }
    }
    // The count guards against a pattern that silently stops matching: with no entry matched, the
    // loop would otherwise pass without testing a single file.
    EXPECT_EQ(files, 36);
}

TEST(ScanFileTest, MessagesNameTheLineAndTheFault) {
    struct Case {
        const char* file;
        const char* message; // the error's text, or a warning's when the file reads
    };
    const Case cases[] = {
        {"bad_01.xdi", "bad_01.xdi: line 1: no XDI version line"},
        {"bad_13.xdi", "bad_13.xdi: line 31: 3 values where the first data line (line 29) has 4"},
        {"bad_14.xdi", "bad_14.xdi: line 36: 6 values where the first data line (line 29) has 4"},
        {"bad_15.xdi", "bad_15.xdi: line 29: column 2 holds \"nan\", not a finite number"},
        {"bad_16.xdi", "bad_16.xdi: line 30: column 2 holds \"STRING\", which is not a number"},
        {"bad_17.xdi", "bad_17.xdi: line 29: column 2 holds \"1.4.9\", which is not a number"},
        {"bad_18.xdi", "bad_18.xdi: line 8: header field Family.key has no value"},
        {"bad_19.xdi", "bad_19.xdi: line 8: header field \"Family.key  Value\" has no ':'"},
        {"bad_22.xdi", "bad_22.xdi: line 8: \"Family.key.subkey\" is not a header field name"},
        {"bad_04.xdi", "bad_04.xdi: line 6: Element.edge \"Foo\" is not an absorption edge"},
        {"bad_05.xdi", "bad_05.xdi: line 7: Element.symbol \"Foo\" is not an element symbol"},
        {"bad_10.xdi", "bad_10.xdi: no Column.N field names column 4, called colN"},
        {"bad_12.xdi", "bad_12.xdi: column 1 holds angles but no Mono.d_spacing"},
        {"bad_29.xdi", "bad_29.xdi: line 18: \"2001-26-6T22:27:31\" is not a date and time"},
        {"bad_31.xdi", "bad_31.xdi: line 10: Mono.d_spacing \"three point one three five five "
                       "three\" is not a positive number"},
        {"bad_32.xdi", "bad_32.xdi: recommended fields missing: Facility.name, Beamline.name"},
        {"bad_35.xdi", "bad_35.xdi: line 17: Facility.current \"101x ma\" is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Warnings and the error's text end up in the same string, so one search serves the files
        // that are read and those that are refused.
        std::string text;
        try {
            const ScanTable table = readScanFile((XdiFolder / "baddata" / c.file).string());
            for (const std::string& warning : table.warnings) {
                text += warning + "\n";
            }
        } catch (const ScanError& error) {
            text = error.what();
        }
        // A search rather than a comparison of beginnings, since the expected warning may come
        // after others.
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
    }
}

TEST(ScanFileTest, PlainColumnsRead) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> columns;
        std::vector<double> secondRow;
    };
    // In the first case both comments hold three words, as many as there are columns, and the one
    // next to the data supplies the names. In the last case two labels cannot name three columns,
    // so the names fall back to col1, col2 and col3. A heading need not be a comment, as the
    // second case shows.
    const Case cases[] = {
        {"blanks, a label comment",
         "# scan of Se\n# energy i0 ifluor\n12600 10 1\n12601 11 2\n",
         {"energy", "i0", "ifluor"},
         {12601, 11, 2}},
        {"commas and a heading",
         "Energy, I0, Itrans\n12600, 10, 1\n12601,11,2\n",
         {"Energy", "I0", "Itrans"},
         {12601, 11, 2}},
        {"tabs, CR LF, trailing comments",
         "12600\t10\t1\r\n12601\t11\t2 # last\r\n",
         {"col1", "col2", "col3"},
         {12601, 11, 2}},
        {"signs and exponents",
         "1.26e4 +1e1 -0.5\n12601 1.1E+1 .5\n",
         {"col1", "col2", "col3"},
         {12601, 11, 0.5}},
        {"a label line of the wrong width",
         "# energy i0\n12600 10 1\n12601 11 2\n",
         {"col1", "col2", "col3"},
         {12601, 11, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScanTable table = readScanText(c.text, "scan.txt");
        EXPECT_FALSE(table.isXdi);
        EXPECT_EQ(columnNames(table), c.columns);
        // Stops the test unless there are two rows, because the loop below reads index 1 of each
        // column.
        ASSERT_EQ(table.rowCount(), 2);
        for (std::size_t k = 0; k < c.secondRow.size(); ++k) {
            EXPECT_DOUBLE_EQ(table.columns[k].values[1], c.secondRow[k]);
        }
        // None of these texts states a unit. Energies near 12600 are taken as eV, while a scan
        // that lies wholly below 100 is taken as keV.
        EXPECT_EQ(table.columns.front().unit, "eV");
    }
}

TEST(ScanFileTest, BrokenPlainColumnsFailNicely) {
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    };
    // Each message is a beginning, not the whole text. The word "x" is a fault and not a heading
    // because a data line has already been read by then. The control byte appears as "?" so that
    // the message stays printable.
    const Case cases[] = {
        {"nothing", "", "scan.txt: no data lines"},
        {"only comments", "# a\n# b\n", "scan.txt: no data lines"},
        {"a short row", "1 2 3\n4 5\n", "scan.txt: line 2: 2 values where the first data line"},
        {"an empty value", "1,,3\n", "scan.txt: line 1: an empty value between commas"},
        {"a word among numbers", "1 2 3\n4 x 6\n", "scan.txt: line 2: column 2 holds \"x\""},
        {"infinity", "1 2 3\n4 inf 6\n", "scan.txt: line 2: column 2 holds \"inf\", not a finite"},
        {"a control byte", "1 2 3\n4 \x01 6\n", "scan.txt: line 2: column 2 holds \"?\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            readScanText(c.text, "scan.txt");
            ADD_FAILURE() << "read without complaint";
        } catch (const ScanError& error) {
            EXPECT_TRUE(std::string(error.what()).starts_with(c.message)) << error.what();
        }
    }
}

TEST(ScanFileTest, XdiIsKnownByItsNameOrItsFirstLine) {
    // The version line alone makes this text XDI, since its file name says nothing.
    const char* xdi = "# XDI/1.0\n# Column.1: energy eV\n#----\n1 2\n3 4\n";
    EXPECT_TRUE(readScanText(xdi, "scan.txt").isXdi);
    EXPECT_FALSE(readScanText("1 2\n3 4\n", "scan.txt").isXdi);
    // The extension counts in any case of letters. It commits the reader to XDI, and this text has
    // no version line, so it is refused rather than read as plain columns.
    EXPECT_THROW(readScanText("1 2\n3 4\n", "scan.XDI"), ScanError);
    // An explicit layout outranks the first line, which then is an ordinary comment.
    EXPECT_FALSE(readScanText(xdi, "scan.txt", ScanLayout::PlainColumns).isXdi);
}

// The files beamlines write, read with no option: what each is taken to hold, and what the
// reader says of it.
TEST(ScanFileTest, BeamlineFilesRead) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> columns;
        const char* energyUnit;
        std::vector<std::string> warnings;
    };
    // The header holds the recommended fields, so the missing Column.N fields are the one thing
    // left to warn about. The slashes end the fields, the dashes end the user comments, and the
    // label line after them names the columns.
    const std::string labelledXdi = "# XDI/1.0\n# Element.symbol: Se\n# Element.edge: K\n"
                                    "# Facility.name: X\n# Facility.xray_source: X\n"
                                    "# Beamline.name: X\n# Scan.start_time: 2020-01-01T00:00:00\n"
                                    "# ///  User comments  ///\n# crystal 3\n"
                                    "# ----------------\n# energy i0 ifluor\n"
                                    "12600 10 1\n12601 11 2\n";
    // Raw counts are a title, a number of points and two columns. When the number is 5 and two
    // rows follow, both rows are kept and the difference becomes a warning. The byte E9 alone is
    // not UTF-8, so it is read as Latin-1 and comes back as the two-byte UTF-8 form of é. The
    // labelled XDI text states no unit, and its unit stays empty.
    const Case cases[] = {
        {"raw counts",
         "Se crystal 3, 1 s a point\n 2\n12615.2 1934\n12616.4\t1951\n",
         {"energy", "counts"},
         "eV",
         {}},
        {"raw counts saying another number of points",
         "title\n5\n12615 10\n12616 11\n",
         {"energy", "counts"},
         "eV",
         {"scan.txt: line 2: the file says 5 points but holds 2"}},
        {"XDI with words after its field-end slashes and only a label line",
         labelledXdi,
         {"energy", "i0", "ifluor"},
         "",
         {"scan.txt: no Column.N fields; the label line names the columns"}},
        {"two plain columns in keV",
         "12.615 1934\n12.6164 1951\n",
         {"col1", "col2"},
         "keV",
         {"scan.txt: the energies run from 12.615 to 12.6164, all below 100: read as keV"}},
        {"a Latin-1 byte",
         "# energy caf\xE9\n12615 1\n12616 2\n",
         {"energy", "caf\u00E9"},
         "eV",
         {"scan.txt: line 1: 1 line(s) that are not UTF-8 text, read as Latin-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScanTable table = readScanText(c.text, "scan.txt");
        EXPECT_EQ(columnNames(table), c.columns);
        EXPECT_EQ(table.columns.front().unit, c.energyUnit);
        // The whole list is compared, so an extra warning fails the case as surely as a missing
        // one.
        EXPECT_EQ(table.warnings, c.warnings);
        ASSERT_EQ(table.rowCount(), 2);
    }
    const ScanTable xdi = readScanText(labelledXdi, "scan.txt");
    // Neither the words between the slashes nor the label line may slip in among the comments.
    EXPECT_EQ(xdi.comments, std::vector<std::string>{"crystal 3"});

    // A short crystal scan as the beamline hands it to CHOOCH.
    const ScanTable raw = readScanFile((Fixtures / "se_crystal_raw.txt").string());
    EXPECT_FALSE(raw.isXdi);
    EXPECT_TRUE(raw.warnings.empty());
    ASSERT_EQ(raw.rowCount(), 96);
    // Two lines come before the data, as in the raw counts above.
    EXPECT_EQ(raw.rowLines.front(), 3);
    EXPECT_DOUBLE_EQ(raw.columns[0].values.front(), 12615);
    EXPECT_DOUBLE_EQ(raw.columns[0].values.back(), 12728);
}

// The file is read a block at a time: lines, CR LF pairs and non-UTF-8 bytes cut by a block's
// end read as the same text read whole.
TEST(ScanFileTest, FileReadInBlocksAsTextReadWhole) {
    std::string text = "# energy signal\r\n";
    // The text grows to at least 196608 bytes, so that it is long enough to be cut in many places.
    for (int k = 0; text.size() < 3 * 65536; ++k) {
        // The padding runs from 0 to 6 blanks and the line ends cycle through CR LF, LF and CR
        // alone, so a cut can fall at many different points of a line. Row 0 is "12000.25 0" with
        // CR LF, and row 1 has one more blank and ends in LF.
        text += std::to_string(12000 + k) + ".25" +
                std::string(static_cast<std::size_t>(k % 7), ' ') + " " + std::to_string(k) +
                (k % 3 == 0   ? "\r\n"
                 : k % 3 == 1 ? "\n"
                              : "\r");
        // Row 5000 ends in a bare CR, and the Latin-1 comment that follows lies beyond the first
        // 65536 bytes, so a stray byte is met well into the file.
        if (k == 5000) {
            text += "# caf\xE9\r\n";
        }
    }
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "blocks_scan.txt";
    // Binary mode keeps the line ends as they were built. The unnamed stream is destroyed at the
    // end of the statement, which flushes and closes the file before it is read.
    std::ofstream(path, std::ios::binary) << text;
    const ScanTable fromFile = readScanFile(path.string());
    // The name must equal that of the file on disk, because the warnings compared below begin with
    // it.
    const ScanTable fromText = readScanText(text, "blocks_scan.txt");
    // Removed before the comparisons, so that a failed assertion does not leave the file behind.
    std::filesystem::remove(path);
    EXPECT_EQ(fromFile.rowLines, fromText.rowLines);
    EXPECT_EQ(fromFile.warnings, fromText.warnings);
    ASSERT_EQ(fromFile.columns.size(), 2u);
    EXPECT_EQ(fromFile.columns[0].values, fromText.columns[0].values);
    EXPECT_EQ(fromFile.columns[1].values, fromText.columns[1].values);
    // Two readings that both stopped early would still agree, so the number of rows is checked as
    // well.
    EXPECT_GT(fromFile.rowCount(), 10000);
}

TEST(ScanFileTest, OverlongScansAndNulInPathsAreRefused) {
    std::string lines;
    // Each row takes two bytes, "1" and a line end, so reserving the full size spares the string
    // from growing over and over.
    lines.reserve(2 * (MaximumScanPoints + 1));
    // The `<=` makes one row more than the limit, and the refusal must name that row's line,
    // 10000001.
    for (int k = 0; k <= MaximumScanPoints; ++k) {
        lines += "1\n";
    }
    try {
        readScanText(lines, "long.txt");
        ADD_FAILURE() << "read without complaint";
    } catch (const ScanError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "long.txt: line 10000001: more than 10000000 points; a scan may have at most "
                  "10000000");
    }
    try {
        // The length is given because a string built from the literal alone would end at the NUL:
        // 13 characters, the NUL and 4 more make 18. A system call would stop there too and look
        // for /tmp/scan.txt instead.
        readScanFile(std::string("/tmp/scan.txt\0.xdi", 18));
        ADD_FAILURE() << "read without complaint";
    } catch (const ScanError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "/tmp/scan.txt?.xdi: a file name cannot hold a NUL character");
    }
}

TEST(ScanFileTest, MissingFileNamesIt) {
    try {
        // A file that cannot be opened is reported as a std::system_error, and the message begins
        // with the bare file name, not its folder.
        readScanFile("/nonexistent/folder/missing.xdi");
        ADD_FAILURE();
    } catch (const std::system_error& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("missing.xdi: ")) << error.what();
    }
}

} // namespace
} // namespace vortela
