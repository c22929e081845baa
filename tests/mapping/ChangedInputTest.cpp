// A field of many values read again from its file after a change in the properties
// grid, when the file is no longer the one the input tree was analysed from: the
// program says so and analyses the whole file again, keeping the mapping and the
// fields' settings, so that every figure of the tree comes from one file. An unchanged
// file still has the one field read again, without a word.
#include "../model/InputTreeFixture.h"
#include "MappingFixture.h"
#include "MessageBoxCapture.h"

#include <wx/datetime.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace
{
namespace fs = std::filesystem;

// The ways the file changes between the analysis and the grid change.
enum class Change
{
    none,
    grown,       // to 3,000 records
    cut,         // to 3 records
    sameTime,    // rewritten in place: its size and modification time kept
    replaced,    // another file of its size and time renamed over it
    emptied,     // which no analysis takes
    removed
};

bool later(const timespec& a, const timespec& b)
{
    return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec > b.tv_nsec);
}

// Waits until a file written now gets a later status change time than path has: file
// times move by the kernel's clock ticks, and a file rewritten within the tick of its
// making, size and modification time kept, would look the same in every respect.
void waitForALaterChangeTime(const std::string& path)
{
    struct stat before;
    ASSERT_EQ(0, ::stat(path.c_str(), &before));
    const std::string probe = path + ".probe";
    for (;;)
    {
        std::ofstream(probe) << 'x';
        struct stat now;
        ASSERT_EQ(0, ::stat(probe.c_str(), &now));
        if (later(now.st_ctim, before.st_ctim))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    fs::remove(probe);
}

class ChangedInputTest : public PropertiesFixture
{
protected:
    // count days from 2020-01-01: a date, a time, an amount and a whole number each, all
    // different. Altered, the first record's date is no date and its number has a point,
    // in as many characters.
    static std::string days(int count, bool altered = false)
    {
        std::string csv = "ID,D,T,A,N\n";
        const wxDateTime first(1, wxDateTime::Jan, 2020);
        for (int day = 0; day < count; ++day)
        {
            const bool alter = altered && day == 0;
            csv += wxString::Format("%d,%s,%02d:%02d:%02d,%d.%02d,%s\n", day + 1,
                                    alter ? wxString("not a date")
                                          : (first + wxDateSpan::Days(day)).Format("%Y-%m-%d"),
                                    day % 24, day % 60, day / 60, 1000 + day * 7, day % 100,
                                    alter ? wxString("10.5")
                                          : wxString::Format("%d", 1000 + day * 3))
                       .utf8_string();
        }
        return csv;
    }

    // The wizard's settings for the file: a date format that reads none of its dates.
    static ProjectSettings settingsOf(const std::string& input,
                                      const std::map<std::string, std::string>& options = {})
    {
        ProjectSettings settings = input_tree_test::csvSettings(input, true);
        settings.setSetting("case", "0");
        settings.setSetting("quote_names", "0");
        settings.setSetting("date", "%d.%m.%Y");
        for (const auto& [key, value] : options)
            settings.setSetting(key, value);
        return settings;
    }

    void analyse(const ProjectSettings& settings, const std::string& input)
    {
        frame->getSettings() = settings;
        tree->DeleteAllItems();
        ASSERT_TRUE(frame->analyzeCsvInput(wxString::FromUTF8(input)));
        frame->labelInputItems(tree->GetRootItem());
    }

    wxTreeItemId record() { return childrenOf(tree->GetRootItem()).at(0); }
    wxTreeItemId field(const wxString& name)
    {
        for (const wxTreeItemId& item : childrenOf(record()))
            if (nodeOf(item)->name == name)
                return item;
        ADD_FAILURE() << "no field " << name.utf8_string();
        return wxTreeItemId();
    }

    // Every label of the input tree, from the root down.
    std::vector<std::string> labels()
    {
        std::vector<std::string> all;
        std::function<void(const wxTreeItemId&)> walk = [&](const wxTreeItemId& item) {
            all.push_back(tree->GetItemText(item).utf8_string());
            for (const wxTreeItemId& child : childrenOf(item))
                walk(child);
        };
        walk(tree->GetRootItem());
        return all;
    }

    std::vector<const NodeData*> nodes()
    {
        std::vector<const NodeData*> all{nodeOf(record())};
        for (const wxTreeItemId& item : childrenOf(record()))
            all.push_back(nodeOf(item));
        return all;
    }

    // What "[create new...]" proposes for the record node, keyed by ID.
    std::string proposedTable()
    {
        wxString sql;
        wxTEST_DIALOG(sql = frame->buildCreateTableSql(frame, record()), PickKeyColumns({0}));
        return sql.utf8_string();
    }
};
} // namespace

// The file analysed, then changed in each way, then a field of 1,500 values given a
// setting in the grid that reads them otherwise. A changed file is said to have changed
// and is analysed again as a whole: the tree, the grid and the table "[create new...]"
// proposes are those of the new file analysed afresh with the settings, and the mapping
// and the other fields' settings stay. Unchanged, the field alone is read again and
// nothing is said. A new file that no analysis takes leaves the tree as it was, and so
// does a file gone, which the field's reading reports as before.
TEST_F(ChangedInputTest, AFieldReadAgainFromAChangedFileHasTheWholeFileAnalysedAgain)
{
    struct Case
    {
        const char* name;
        Change change;
        const char* field;
        const char* row;
        const char* entry;
        std::map<std::string, std::string> fresh;  // the settings a fresh analysis needs
        const char* estimated;
    };
    const Case cases[] = {
        {"unchanged", Change::none, "D", "Date format", "%Y-%m-%d", {{"date", "%Y-%m-%d"}},
         "date"},
        {"grown to 3,000 records", Change::grown, "D", "Date format", "%Y-%m-%d",
         {{"date", "%Y-%m-%d"}}, "date"},
        {"cut to 3 records", Change::cut, "D", "Date format", "%Y-%m-%d",
         {{"date", "%Y-%m-%d"}}, "date"},
        {"cut to 3 records, trim changed", Change::cut, "A", "Trim strings", "Do not trim",
         {{"trim", "0"}}, "decimal(18,2)"},
        {"rewritten with its size and modification time kept", Change::sameTime, "D",
         "Date format", "%Y-%m-%d", {{"date", "%Y-%m-%d"}}, "varchar(10)"},
        {"replaced by another file of its size and time", Change::replaced, "A",
         "Trim strings", "Do not trim", {{"trim", "0"}}, "decimal(18,2)"},
        {"emptied", Change::emptied, "D", "Date format", "%Y-%m-%d", {}, "varchar(10)"},
        {"removed", Change::removed, "D", "Date format", "%Y-%m-%d", {}, "varchar(10)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string input = input_tree_test::writeFile(days(1500), "days.csv");
        analyse(settingsOf(input), input);
        // A mapping, a virtual column and a field's setting of the user's own, which need
        // no reading.
        map(record(), "DAYS");
        map(field("D"), "DAY_DATE");
        NodeData* virtualColumn = frame->createDefaultNode("V");
        virtualColumn->type = ntVirtualValue;
        virtualColumn->virtualValue = "fixed";
        frame->addMappedLeaf(record(), virtualColumn, "SOURCE");
        select(field("N"));
        pick("Include when comparing", "No");
        ASSERT_FALSE(nodeOf(field("N"))->includeWhenComparing);
        const std::vector<const NodeData*> before = nodes();

        const fs::file_time_type analysedTime = fs::last_write_time(input);
        if (c.change == Change::sameTime || c.change == Change::replaced)
            waitForALaterChangeTime(input);
        if (c.change == Change::grown)
            std::ofstream(input, std::ios::binary | std::ios::trunc) << days(3000);
        if (c.change == Change::cut)
            std::ofstream(input, std::ios::binary | std::ios::trunc) << days(3);
        if (c.change == Change::sameTime)
        {
            std::ofstream(input, std::ios::binary | std::ios::trunc) << days(1500, true);
            fs::last_write_time(input, analysedTime);
        }
        if (c.change == Change::replaced)
        {
            const std::string other = input + ".new";
            std::ofstream(other, std::ios::binary) << days(1500, true);
            fs::last_write_time(other, analysedTime);
            fs::rename(other, input);
        }
        if (c.change == Change::sameTime || c.change == Change::replaced)
        {
            ASSERT_EQ(days(1500).size(), fs::file_size(input));
            ASSERT_TRUE(analysedTime == fs::last_write_time(input));
        }
        if (c.change == Change::emptied)
            std::ofstream(input, std::ios::binary | std::ios::trunc);
        if (c.change == Change::removed)
            fs::remove(input);

        select(field(c.field));
        auto change = [&] {
            if (wxString(c.row).EndsWith("format"))
                type(c.row, c.entry);
            else
                pick(c.row, c.entry);
        };
        ShownMessageBox notice, error;
        if (c.change == Change::none)
            change();
        else if (c.change == Change::removed)
        {
            wxTEST_DIALOG(change(), CaptureMessageBox(error));
        }
        else if (c.change == Change::emptied)
        {
            wxTEST_DIALOG(change(), CaptureMessageBox(notice), CaptureMessageBox(error));
        }
        else
        {
            wxTEST_DIALOG(change(), CaptureMessageBox(notice));
        }
        if (c.change != Change::none && c.change != Change::removed)
        {
            EXPECT_EQ("Input file changed", notice.caption);
            EXPECT_EQ("The input file has changed since it was analysed:\n\n"
                          + wxString::FromUTF8(input)
                          + "\n\nIt is analysed again as a whole; the mapping and the settings "
                            "of its fields are kept.",
                      notice.message);
            EXPECT_TRUE(notice.style & wxICON_EXCLAMATION);
            EXPECT_EQ(frame, notice.parent);
        }
        if (c.change == Change::removed || c.change == Change::emptied)
        {
            EXPECT_EQ(c.change == Change::removed ? "File error" : "Warning", error.caption);
            EXPECT_EQ(before, nodes()) << "the tree stays as it was";
            EXPECT_EQ(c.field, cell("Input node name").utf8_string());
            EXPECT_EQ(c.estimated, cell("Estimated datatype").utf8_string());
            EXPECT_EQ(c.entry, nodeOf(field(c.field))->dateFormat.utf8_string());
            continue;
        }
        if (c.change == Change::none)
        {
            EXPECT_EQ(before, nodes()) << "only the field's statistics are read again";
        }

        // The grid shows the field as the new tree has it.
        EXPECT_EQ(c.field, cell("Input node name").utf8_string());
        EXPECT_EQ(c.estimated, cell("Estimated datatype").utf8_string());
        EXPECT_EQ("DAYS", nodeOf(record())->dbName.utf8_string());
        EXPECT_EQ("DAY_DATE", nodeOf(field("D"))->dbName.utf8_string());
        EXPECT_FALSE(nodeOf(field("N"))->includeWhenComparing);
        EXPECT_EQ(c.entry == std::string("%Y-%m-%d") ? "%Y-%m-%d" : "%d.%m.%Y",
                  nodeOf(field("D"))->dateFormat.utf8_string());
        EXPECT_EQ(c.entry != std::string("Do not trim"), nodeOf(field("A"))->trim);
        const wxTreeItemId kept = field("V");
        ASSERT_TRUE(kept.IsOk());
        EXPECT_EQ(ntVirtualValue, nodeOf(kept)->type);
        EXPECT_EQ("fixed", nodeOf(kept)->virtualValue);
        EXPECT_EQ("SOURCE", nodeOf(kept)->dbName);
        // What a fresh analysis of the file has.
        tree->Delete(kept);
        const std::vector<std::string> shown = labels();
        const std::string proposed = proposedTable();
        for (const std::string& label : shown)
            EXPECT_EQ(std::string::npos, label.find("-")) << label;

        analyse(settingsOf(input, c.fresh), input);
        EXPECT_EQ(labels(), shown);
        EXPECT_EQ(proposedTable(), proposed);
    }
}

// The same for an XML attribute of 1,500 values: the document the field would be read
// again from is the one analysed, but the file has grown since.
TEST_F(ChangedInputTest, AnXmlFieldOfAGrownFileHasTheWholeFileAnalysedAgain)
{
    auto xml = [](int count) {
        std::string text = "<days>";
        const wxDateTime first(1, wxDateTime::Jan, 2020);
        for (int day = 0; day < count; ++day)
            text += wxString::Format("<day d=\"%s\"><a>%d</a></day>",
                                     (first + wxDateSpan::Days(day)).Format("%Y.%m.%d"),
                                     1000 + day * 7)
                        .utf8_string();
        return text + "</days>";
    };
    const std::string input = input_tree_test::writeFile(xml(1500), "days.xml");
    ProjectSettings settings = input_tree_test::xmlSettings(input);
    frame->getSettings() = settings;
    tree->DeleteAllItems();
    ASSERT_TRUE(frame->analyzeXmlInput(wxString::FromUTF8(input)));
    frame->labelInputItems(tree->GetRootItem());
    const wxTreeItemId day = childrenOf(childrenOf(tree->GetRootItem()).at(0)).at(0);
    map(day, "DAYS");
    select(childrenOf(day).at(0));
    ASSERT_EQ("d", cell("Input node name"));

    std::ofstream(input, std::ios::binary | std::ios::trunc) << xml(3000);
    ShownMessageBox notice;
    wxTEST_DIALOG(type("Date format", "%Y.%m.%d"), CaptureMessageBox(notice));
    EXPECT_EQ("Input file changed", notice.caption);
    EXPECT_EQ("d", cell("Input node name"));
    EXPECT_EQ("date", cell("Estimated datatype"));
    const wxTreeItemId dayAgain = childrenOf(childrenOf(tree->GetRootItem()).at(0)).at(0);
    EXPECT_EQ("DAYS", nodeOf(dayAgain)->dbName);
    const std::vector<std::string> shown = labels();

    settings.setSetting("date", "%Y.%m.%d");
    frame->getSettings() = settings;
    tree->DeleteAllItems();
    ASSERT_TRUE(frame->analyzeXmlInput(wxString::FromUTF8(input)));
    frame->labelInputItems(tree->GetRootItem());
    EXPECT_EQ(labels(), shown);
}
