#!/usr/bin/env python3
"""The layering check on small source trees: a clean tree passes; SQL run by a page and a
page including a private helper of the business logic fail with file and line; main/db
may run SQL but not include the private helpers; comments and texts naming a call pass; the
page library and the toolkit include nothing of a page folder."""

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
        for name, relative, text, where, what in cases:
            with self.subTest(name):
                self.make_clean_tree()
                self.write(relative, text)
                status, output = self.run_check()
                self.assertEqual(1, status, output)
                finding = [line for line in output.splitlines() if line.startswith(where)]
                self.assertEqual(1, len(finding), output)
                self.assertIn(what, finding[0])

    def test_lower_folders_include_no_page_header(self):
        cases = [
            ("page library reaching a page folder", "main/pageapi/PageContext.cpp",
             '#include "PageContext.h"\n#include "PermissionDoc.h"\n',
             "main/pageapi/PageContext.cpp:2:", "main/users"),
            ("control reaching a page by its path", "main/controls/SkinBtn.cpp",
             '#include "SkinBtn.h"\n#include "../bills/SalesPage.h"\n',
             "main/controls/SkinBtn.cpp:2:", "main/bills"),
        ]
        for folder in ("utilui", "db", "util"):
            cases.append((f"main/{folder} reaching a page", f"main/{folder}/Helper.h",
                          '#pragma once\n#include "SalesPage.h"\n',
                          f"main/{folder}/Helper.h:2:", "main/bills"))
        for name, relative, text, where, what in cases:
            with self.subTest(name):
                self.make_clean_tree()
                self.write(relative, text)
                status, output = self.run_check()
                self.assertEqual(1, status, output)
                finding = [line for line in output.splitlines() if line.startswith(where)]
                self.assertEqual(1, len(finding), output)
                self.assertIn(what, finding[0])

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
