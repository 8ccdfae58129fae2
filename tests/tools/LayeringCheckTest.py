#!/usr/bin/env python3
"""The layering check on small source trees: a clean tree passes; SQL run by a page and a
page including a private helper of the business logic fail with file and line; main/db
may run SQL but not include the private helpers; comments and texts naming a call pass; the
page library and the toolkit include nothing of a page folder; main/ and platform/ include
nothing of the programs' folders; no two folders include each other."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(sys.argv.pop(1)).resolve() if len(sys.argv) > 1 else None

CLEAN_PAGE = """#include "SalesPage.h"
#include "SaleBLL.h"

// Pages call the services: CSaleBLL runs the execQuery, not this page.
void CSalesPage::Load() {
    CSaleBLL bll;
    m_rows = bll.QuryBillList(m_context.m_db, u"execDML is only a word here");
}
"""


class LayeringCheckTest(unittest.TestCase):
    def setUp(self):
        self.make_clean_tree()

    def make_clean_tree(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.root = pathlib.Path(folder.name)
        self.write("bll/internal/ServiceSupport.h", "#pragma once\n")
        self.write("bll/internal/ReportSupport.h", "#pragma once\n")
        self.write("bll/bills/SaleBLL.h", "#pragma once\n")
        self.write("main/bills/SalesPage.cpp", CLEAN_PAGE)
        self.write("main/db/AccountSetDB.cpp",
                   'void Open() { db.execDML(u"create table T (A)"); }\n')
        self.write("main/bills/SalesPage.h", "#pragma once\n")
        self.write("main/users/PermissionDoc.h", "#pragma once\n")
        self.write("main/pageapi/PageContext.h", "#pragma once\n")
        self.write("main/controls/SkinBtn.h", "#pragma once\n")
        self.write("main/pageapi/PageContext.cpp",
                   '#include "PageContext.h"\n#include "SkinBtn.h"\n#include "SaleBLL.h"\n')

    def write(self, relative, text):
        path = self.root / relative
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")

    def run_check(self):
        result = subprocess.run([sys.executable, str(CHECK), str(self.root)],
                                capture_output=True, text=True, timeout=60)
        return result.returncode, result.stdout

    def test_clean_tree_passes(self):
        status, output = self.run_check()
        self.assertEqual(0, status, output)

    def test_faults_name_file_and_line(self):
        cases = [
            ("page running SQL", "main/bills/SalesPage.cpp",
             CLEAN_PAGE + 'int Count(CppSQLite3DB& db) {\n'
                          '    return db.execScalar(u"select count(*) from Sale");\n}\n',
             "main/bills/SalesPage.cpp:10:", "execScalar"),
            ("statement compiled in a dialog", "main/masterdata/UnitDlg.h",
             "#pragma once\ninline void Save(CppSQLite3DB& db) {\n"
             "    auto s = db.compileStatement(u\"update Unit set A=?\");\n}\n",
             "main/masterdata/UnitDlg.h:3:", "compileStatement"),
            ("table read after a block comment", "main/reports/StockPage.cpp",
             "/* the list\n   of rows */ auto t = db.getTable(u\"select 1\");\n",
             "main/reports/StockPage.cpp:2:", "getTable"),
            ("page including a private helper", "main/cash/JournalPage.cpp",
             '#include "JournalPage.h"\n#include "ServiceSupport.h"\n',
             "main/cash/JournalPage.cpp:2:", "ServiceSupport.h"),
            ("private helper reached by its path", "main/shell/HomePanel.cpp",
             '#include "../../bll/internal/ReportSupport.h"\n',
             "main/shell/HomePanel.cpp:1:", "ReportSupport.h"),
            ("main/db including a private helper", "main/db/AccountSetDB.cpp",
             '#include "ServiceSupport.h"\n', "main/db/AccountSetDB.cpp:1:", "ServiceSupport.h"),
        ]
        self.check_one_file_findings(cases)

    def test_lower_folders_include_no_page_header(self):
        cases = [
            ("page library reaching a page folder", "main/pageapi/PageContext.cpp",
             '#include "PageContext.h"\n#include "PermissionDoc.h"\n',
             "main/pageapi/PageContext.cpp:2:", "main/users"),
            ("control reaching a page by its path", "main/controls/SkinBtn.cpp",
             '#include "SkinBtn.h"\n#include "../bills/SalesPage.h"\n',
             "main/controls/SkinBtn.cpp:2:", "main/bills"),
        ]
        for folder in ("utilui", "db", "util", "onlinecore"):
            cases.append((f"main/{folder} reaching a page", f"main/{folder}/Helper.h",
                          '#pragma once\n#include "SalesPage.h"\n',
                          f"main/{folder}/Helper.h:2:", "main/bills"))
        self.check_one_file_findings(cases)

    def check_one_file_findings(self, cases):
        """Each case: (name, file, text, where, what); one file written into the clean tree
        fails it with exactly one finding at that place."""
        self.check_findings([(name, {relative: text}, [(where, what)])
                             for name, relative, text, where, what in cases])

    def check_findings(self, cases):
        """Each case: (name, {file: text}, [(where, what)]); the tree fails with exactly
        one finding at each place."""
        for name, files, expected in cases:
            with self.subTest(name):
                self.make_clean_tree()
                for relative, text in files.items():
                    self.write(relative, text)
                status, output = self.run_check()
                self.assertEqual(1, status, output)
                for where, what in expected:
                    finding = [line for line in output.splitlines() if line.startswith(where)]
                    self.assertEqual(1, len(finding), output)
                    self.assertIn(what, finding[0])

    def test_main_and_platform_include_nothing_of_the_programs(self):
        program_headers = {"upgrade/UpgradeDlg.h": "#pragma once\n",
                           "upgrade/handoff/HandOff.h": "#pragma once\n",
                           "update/UpdateSteps.h": "#pragma once\n"}
        cases = [
            ("utility reaching the upgrade program's subfolder",
             {**program_headers, "main/util/Tool.cpp": '#include "HandOff.h"\n'},
             [("main/util/Tool.cpp:1:", "upgrade/")]),
            ("page reaching the update program by its path",
             {**program_headers,
              "main/bills/SalesPage.cpp": '#include "SalesPage.h"\n'
                                          '#include "../../update/UpdateSteps.h"\n'},
             [("main/bills/SalesPage.cpp:2:", "update/")]),
            ("platform layer reaching the upgrade program",
             {**program_headers, "platform/web/WebView.cpp": '#include "UpgradeDlg.h"\n'},
             [("platform/web/WebView.cpp:1:", "upgrade/")]),
        ]
        self.check_findings(cases)

    def test_folders_including_each_other_fail_on_both_sides(self):
        cases = [
            ("two page folders",
             {"main/shell/MainDlg.h": "#pragma once\n",
              "main/shell/MainDlg.cpp": '#include "MainDlg.h"\n#include "PermissionDoc.h"\n',
              "main/users/LoginDlg.cpp": '#include "MainDlg.h"\n'},
             [("main/shell/MainDlg.cpp:2:", "main/users"),
              ("main/users/LoginDlg.cpp:1:", "main/shell")]),
            ("two platform layers, one side by its path",
             {"platform/grid/Grid.h": "#pragma once\n",
              "platform/chart/Chart.h": '#pragma once\n#include "../grid/Grid.h"\n',
              "platform/grid/Grid.cpp": '#include "Grid.h"\n#include "Chart.h"\n'},
             [("platform/chart/Chart.h:2:", "platform/grid"),
              ("platform/grid/Grid.cpp:2:", "platform/chart")]),
        ]
        self.check_findings(cases)

    def test_one_way_includes_and_shared_names_pass(self):
        # The upgrade program has its own about box; the shell's include finds its own.
        self.write("upgrade/AboutDlg.h", "#pragma once\n")
        self.write("main/shell/AboutDlg.h", "#pragma once\n")
        self.write("main/shell/MainMenu.cpp",
                   '#include "AboutDlg.h"\n#include "PermissionDoc.h"\n#include "SkinBtn.h"\n')
        self.write("platform/handoff/HandOff.h", "#pragma once\n")
        self.write("main/util/Tool.cpp", '#include "HandOff.h"\n')
        self.write("upgrade/UpgradeDlg.cpp", '#include "HandOff.h"\n#include "SkinBtn.h"\n')
        status, output = self.run_check()
        self.assertEqual(0, status, output)

    def test_pages_may_include_pages_and_the_page_library(self):
        self.write("main/reports/StockPage.cpp",
                   '#include "SalesPage.h"\n#include "PermissionDoc.h"\n'
                   '#include "PageContext.h"\n')
        self.write("main/shell/Router.cpp", '#include "SalesPage.h"\n')
        status, output = self.run_check()
        self.assertEqual(0, status, output)

    def test_a_new_page_folder_is_covered_without_changing_the_check(self):
        self.write("main/garden/GardenPage.h", "#pragma once\n")
        self.write("main/utilui/Draw.cpp", '#include "GardenPage.h"\n')
        status, output = self.run_check()
        self.assertEqual(1, status, output)
        self.assertIn("main/utilui/Draw.cpp:1:", output)

    def test_a_new_private_header_is_covered_without_changing_the_check(self):
        self.write("bll/internal/LedgerSupport.h", "#pragma once\n")
        self.write("main/cash/CashPages.cpp", '#include "LedgerSupport.h"\n')
        status, output = self.run_check()
        self.assertEqual(1, status, output)
        self.assertIn("main/cash/CashPages.cpp:1:", output)


if __name__ == "__main__":
    unittest.main()
