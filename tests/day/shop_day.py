#!/usr/bin/env python3
"""A shop's day with the real LumaroMain: every step clicks and types as a user would,
then reads back what the screen shows and what data.lmr holds.

  shop_day.py --program build/bin/LumaroMain --shots DIR --work DIR [--display :N]

--display runs the day on a visible X server (one with a window manager already) instead
of a virtual one."""

import argparse
import configparser
import copy
import os
import shutil
import sqlite3
import subprocess
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Desktop, StepFailure  # noqa: E402

SHOP = "阳光小店"
MAIL = "shop@example.com"


def read_ini(path):
    ini = configparser.ConfigParser(strict=False, interpolation=None)
    ini.optionxform = str
    ini.read(path, encoding="utf-8")
    return ini


class Day:
    def __init__(self, desk, home):
        self.d = desk
        self.home = home
        self.step_name = ""
        self.control = ""
        self.clicked = ""
        # The books as the test keeps them: stock per product, debt per partner, cash.
        self.stock = {}
        self.debts = {}
        self.cash = 0
        # Sold quantity and amount per product; debt added and received per customer.
        self.sold = {}
        self.added = {}
        self.received = {}
        # Moving average cost per product; sales amount and cost per customer.
        self.avg = {}
        self.profit = {}

    # Each step names itself and the control it is after, so a failure can say both.
    def look(self, root, role, name, **kw):
        self.control = "%s %r" % (role, name)
        return self.d.find(root, role, name, **kw)

    def click(self, root, role, name, **kw):
        acc = self.look(root, role, name, **kw)
        self.press(acc, self.control)
        return acc

    def press(self, acc, what):
        """A real click at the control; the failure of a later look names it."""
        self.d.click(acc)
        self.clicked = what

    def fill(self, root, name, text, role="text"):
        acc = self.look(root, role, name)
        self.d.fill(acc, text)
        return acc

    def popup(self, timeout=8):
        """The untitled drop-down in front (pickers and quick-picks)."""
        self.control = "a drop-down list"
        end = time.time() + timeout
        while True:
            for win in self.d.windows():
                if win.name != self.main.name and (self.d.find_all(win, "table", limit=1) or
                                     self.d.find_all(win, "tree", limit=1)):
                    return win
            if time.time() > end:
                raise StepFailure("no drop-down list came up")
            time.sleep(0.1)

    def pick(self, text, column=None):
        """Clicks the row of the drop-down that reads `text`, then takes it."""
        win = self.popup()
        self.control = "the drop-down row %r" % text
        end = time.time() + 8
        while True:
            tree_cells = self.d.find_all(win, "table cell", text)
            if tree_cells:
                self.d.click(tree_cells[0])
                return
            tables = self.d.find_all(win, "table", limit=1)
            if not tables:
                time.sleep(0.2)
                continue
            t = tables[0].queryTable()
            for row in range(min(t.nRows, 30)):
                for col in range(t.nColumns):
                    cell = t.getAccessibleAt(row, col)
                    if cell is not None and cell.name == text and self.d.rect(cell)[2] > 0:
                        self.d.click(cell)
                        ok = self.d.find_all(win, "push button", "确定")
                        if ok:
                            self.d.click(ok[0])
                        else:
                            self.d.key("Return")
                        return
            if time.time() > end:
                raise StepFailure("no row %r in the drop-down" % text)
            time.sleep(0.2)

    def type_cell(self, grid, row, col, text):
        self.control = "grid cell %s of row %d" % (col, row + 1)
        self.d.click(self.d.cell(grid, row, col))
        # A click edits the cell with the caret where it hit: select what it holds.
        self.d.key("ctrl+a")
        self.d.type_text(text)

    def row_cell(self, grid, key_column, key, text):
        """The shown cell reading `text` in the row whose key column reads `key`."""
        self.control = "the %s cell of row %s" % (text, key)
        key_col = self.d.column(grid, key_column)
        t = grid.queryTable()
        for row in range(min(t.nRows, 60)):
            if (t.getAccessibleAt(row, key_col).name or "") != key:
                continue
            for col in range(t.nColumns):
                cell = t.getAccessibleAt(row, col)
                if cell.name == text and self.d.rect(cell)[2] > 0:
                    return cell
        raise StepFailure("no %s cell in the row %s" % (text, key))

    def bill_saved(self, prefix, partner, total, paid, timeout=8):
        table = "PurBills" if prefix in ("JHD", "JTD") else "SaleBills"
        bill_type = 2 if prefix in ("XTD", "JTD") else 1
        self.control = "the saved bill in %s" % table
        end = time.time() + timeout
        while True:
            rows = self.db("select BillAmount, GetAmount, OweAmount from %s where "
                           "CompanyName = ? and BillType = ? and IsDelete = 0 and IsSystem = 0 "
                           "order by BillCode desc limit 1" % table, (partner, bill_type))
            if rows or time.time() > end:
                break
            time.sleep(0.2)
        self.expect("the bill of %s" % partner, rows, [(total, paid, total - paid)])

    def sell(self, product, count, amount, partner=None):
        had = self.sold.get(product, (0, 0))
        self.sold[product] = (had[0] + count, had[1] + amount)
        if partner is not None:
            got = self.profit.get(partner, (0, 0))
            self.profit[partner] = (got[0] + amount, got[1] + count * self.avg[product])

    def buy(self, product, count, price):
        """Stock in at `price`: the moving average cost as the books keep it."""
        have = self.stock.get(product, 0)
        old = self.avg.get(product, 0)
        self.avg[product] = (have * old + count * price) / (have + count)

    def check_books(self):
        for product, count in self.stock.items():
            rows = self.db("select CurStock from ProductStock where ProductName = ?",
                           (product,))
            self.expect("the stock of %s" % product, rows, [(count,)])
        for partner, debt in self.debts.items():
            rows = self.db("select CurAmount from Companies where CompanyName = ?", (partner,))
            self.expect("the debt of %s" % partner, rows, [(debt,)])
        rows = self.db("select CurAmount from SettleAcct where SettleAcctName = ?", (ACCOUNT,))
        self.expect("the balance of %s" % ACCOUNT, rows, [(self.cash,)])

    def wait_books(self, timeout=8):
        """The books once a save has gone through."""
        end = time.time() + timeout
        while True:
            try:
                self.check_books()
                return
            except StepFailure:
                if time.time() > end:
                    raise
                time.sleep(0.2)

    def answer(self, button, title, text, timeout=8):
        """Reads the question in front (a message box) and clicks one of its buttons."""
        self.control = "the question %r" % title
        win = self.d.window(title, timeout=timeout, exact=True)
        shown = win.description
        if shown != text:
            raise StepFailure("the question reads %r, expected %r" % (shown, text))
        self.control = "the question's %s button" % button
        end = time.time() + timeout
        while True:
            hits = self.d.find_all(win, "push button", button)
            if hits:
                self.d.click(hits[0])
                self.control = "the question %r going away" % title
                end = time.time() + timeout
                while self.d.app_proc.poll() is None:
                    try:
                        if not any(w.name == title for w in self.d.windows()):
                            break
                    except StepFailure:
                        # The answer may end the program (a restore restarts it).
                        if self.d.app_proc.poll() is not None:
                            break
                        raise
                    if time.time() > end:
                        raise StepFailure("the question %r stays" % title)
                    time.sleep(0.1)
                return
            if time.time() > end:
                raise StepFailure("no question with a %s button came" % button)
            time.sleep(0.1)

    def wait_exit(self, timeout=40):
        self.control = "the program ending"
        try:
            self.d.app_proc.wait(timeout)
        except Exception:
            raise StepFailure("the program did not end in %ds" % timeout)
        self.expect("the exit status", self.d.app_proc.returncode, 0)

    def wait_for(self, what, test, timeout=5):
        end = time.time() + timeout
        while not test():
            if time.time() > end:
                raise StepFailure("%s: not so after %ds" % (what, timeout))
            time.sleep(0.1)

    def balloon(self, text, timeout=5):
        """The balloon tip that reads `text`, shown by the step just taken."""
        self.control = "the balloon %r" % text
        end = time.time() + timeout
        while True:
            shown = [w.name for w in self.d.windows() if w.getRoleName() == "tool tip"]
            if text in shown:
                return
            if time.time() > end:
                raise StepFailure("no balloon %r (balloons shown: %s)" % (text, shown))
            time.sleep(0.1)

    def key_on(self, key):
        self.control = "key %s" % key
        self.d.key(key)

    def window(self, title, **kw):
        self.control = "window %r" % title
        return self.d.window(title, **kw)

    def db(self, sql, args=()):
        con = sqlite3.connect("file:%s?mode=ro" % os.path.join(self.home, "data.lmr"),
                              uri=True, timeout=5)
        try:
            return con.execute(sql, args).fetchall()
        finally:
            con.close()

    def expect(self, what, got, want):
        if got != want:
            raise StepFailure("%s: read %r, expected %r" % (what, got, want))

    def value(self, acc):
        try:
            return acc.queryText().getText(0, -1)
        except Exception:
            return acc.name

    def open_page(self, name, shortcut=False):
        """Opens a page by its link or shortcut on the home page (an open page comes to
        the front) and waits for its tab."""
        self.click(self.main, "page tab", "首页")
        self.click(self.main, "push button" if shortcut else "link", name)
        self.control = "page tab %r" % name
        tab = self.d.find(self.main, "page tab", name)
        end = time.time() + 10
        while not self.d.selected(tab):
            if time.time() > end:
                raise StepFailure("the tab %r is not in front" % name)
            time.sleep(0.1)

    def grid(self, index=0):
        self.control = "the page's grid"
        return self.d.find(self.main, "table", "", index=index)

    def wait_row(self, grid, key_column, key, want, timeout=8):
        """Waits for the row whose key column reads `key`, then checks its other cells."""
        self.control = "grid row %r" % key
        cols = [key_column] + list(want)
        end = time.time() + timeout
        while True:
            for texts in self.d.rows(grid, cols):
                if texts[0] == key:
                    got = dict(zip(cols[1:], texts[1:]))
                    self.expect("row %r" % key, got, want)
                    return
            if time.time() > end:
                raise StepFailure("no row %r in the grid (rows: %s)" % (
                    key, self.d.rows(grid, cols)))
            time.sleep(0.2)

    # --- the steps -------------------------------------------------------------------
    def login(self, user="老板"):
        win = self.window("用户登录")
        combo = self.look(win, "combo box", None)
        if combo.name == user:
            self.click(win, "push button", "登录")
        else:
            # The list holds 老板 then 营业员; Enter anywhere in the dialog logs in, the
            # open list's too.
            self.press(combo, "the user list")
            time.sleep(0.3)
            self.key_on("Up" if user == "老板" else "Down")
            self.key_on("Return")
        self.d.gone("用户登录")

    def wizard(self):
        win = self.window("欢迎登录Lumaro")
        self.click(win, "radio button", "零售")
        self.expect("经营方式 零售 chosen", self.d.checked(self.look(win, "radio button",
                                                                   "零售")), True)
        self.click(win, "push button", "下一步")
        self.look(win, "label", "请选择您的经营范围和商品类别：")
        self.click(win, "push button", "下一步")
        self.fill(win, "店铺名称(必填)", SHOP)
        self.fill(win, "电子邮箱(必填)", MAIL)
        self.click(win, "push button", "确定")
        self.d.gone("欢迎登录Lumaro")
        rows = self.db("select CompanyName, SafeEmail from SystemInfo")
        self.expect("SystemInfo", rows, [(SHOP, MAIL)])

    def main_window(self):
        win = self.window("Lumaro", timeout=20)
        self.main = win
        return win


# The two partners: page, its add button, the name and debt fields, the name and debt
# columns of its grid.
PARTNERS = [
    ("供应商欠款", "新增供应商", "供应商名称", "当前应付款", "供应商名称", "应付款", "宏达批发", 300),
    ("客户欠款", "新增客户", "客户名称(必填)", "当前应收款", "客户名称", "应收款", "李四便利店", 150),
]


def partner_step(page, add, name_field, debt_field, name_column, debt_column, name, debt):
    def step(day):
        day.open_page(page)
        day.click(day.main, "push button", add)
        day.fill(day.main, name_field, name)
        day.fill(day.main, debt_field, str(debt))
        day.click(day.main, "push button", "保存")
        grid = day.grid()
        day.wait_row(grid, name_column, name, {debt_column: "%.2f" % debt})
        rows = day.db("select CurAmount, InitAmount from Companies where CompanyName = ?",
                      (name,))
        day.expect("%s in Companies" % name, rows, [(debt, debt)])
        day.debts[name] = debt
    return step


CATEGORY = "饮料"
ACCOUNT = "现金"
# Name, category, unit, purchase price, retail price.
PRODUCTS = [
    ("可乐330ml", CATEGORY, "瓶", 2, 3.5),
    ("薯片", "其他类别", "袋", 4, 6),
]


def category_step(day):
    day.open_page("货品库存")
    day.click(day.main, "push button", "新增类别")
    win = day.window("货品类别 - 新增")
    day.fill(win, "货品类别", CATEGORY)
    day.click(win, "push button", "保存关闭")
    day.d.gone("货品类别 - 新增")
    day.look(day.main, "table cell", CATEGORY)
    rows = day.db("select count(*) from AdvancedBaseData where BaseName = ? and BaseType = 1",
                  (CATEGORY,))
    day.expect("the category in AdvancedBaseData", rows, [(1,)])


def product_step(name, category, unit, in_price, out_price):
    def step(day):
        day.click(day.main, "table cell", category)
        day.click(day.main, "push button", "新增货品")
        day.fill(day.main, "品名规格(*)", name)
        day.click(day.main, "push button", "选择货品类别")
        day.pick(category)
        day.fill(day.main, "主计量单位", unit)
        day.key_on("Escape")
        day.fill(day.main, "进货价", str(in_price))
        day.fill(day.main, "零售价", str(out_price))
        day.click(day.main, "push button", "保存")
        day.wait_row(day.grid(), "品名规格", name,
                     {"货品类别": category, "单位": unit, "进货价": "%.2f" % in_price,
                      "零售价": "%.2f" % out_price})
        rows = day.db("select TypeName, UnitName, InPrice, Price from Products "
                      "where ProductName = ?", (name,))
        day.expect("%s in Products" % name, rows, [(category, unit, in_price, out_price)])
    return step


# Page, partner field, partner, lines (product, quantity, price), paid now, kind of bill.
BILLS = [
    ("进货单", "供应商名称", "宏达批发", [("可乐330ml", 24, 2), ("薯片", 10, 4)], 50, "JHD"),
    ("销售单", "客户名称", "李四便利店", [("可乐330ml", 12, 3.5), ("薯片", 4, 6)], 30, "XSD"),
    ("销售单", "客户名称", "零售客户", [("可乐330ml", 2, 3.5)], 7, "XSD"),
    ("销售单", "客户名称", "李四便利店", [("薯片", 1, 6)], 0, "XTD"),
]


def bill_step(page, partner_field, partner, lines, paid, prefix):
    paid_field = "本次付款" if prefix in ("JHD", "JTD") else "本次收款"
    def step(day):
        day.click(day.main, "page tab", "首页")
        day.click(day.main, "push button", page)
        day.look(day.main, "page tab", page)
        kind = {"XTD": "销售退货", "JTD": "采购退货", "XSD": "销售出货", "JHD": "采购进货"}
        day.click(day.main, "radio button", kind[prefix])
        day.fill(day.main, partner_field, partner[:2])
        day.pick(partner)
        grid = day.grid()
        for row, (product, count, price) in enumerate(lines):
            day.type_cell(grid, row, "品名规格", product[:2])
            day.pick(product)
            day.type_cell(grid, row, "数量", str(count))
            day.key_on("Return")
            day.type_cell(grid, row, "单价", str(price))
            day.key_on("Return")
        # A return's lines and amounts turn negative.
        neg = -1 if prefix in ("XTD", "JTD") else 1
        total = neg * sum(count * price for _, count, price in lines)
        for row, (product, count, price) in enumerate(lines):
            day.expect("line %d" % (row + 1),
                       [day.d.cell_text(grid, row, c) for c in ("品名规格", "数量", "金额")],
                       [product, "%.2f" % (neg * count), "%.2f" % (neg * count * price)])
        day.fill(day.main, paid_field, str(paid))
        if paid:
            day.fill(day.main, "结算账户", ACCOUNT[:1])
            day.pick(ACCOUNT)
        day.click(day.main, "push button", "保存并新增")
        got = neg * paid
        day.bill_saved(prefix, partner, total, got)
        # What the bill moves, as this test computes it from its own entries.
        buying = prefix in ("JHD", "JTD")
        if prefix == "JHD":
            for product, count, price in lines:
                day.buy(product, count, price)
        for product, count, _ in lines:
            day.stock[product] = day.stock.get(product, 0) + (1 if buying else -1) * neg * count
        day.debts[partner] = day.debts.get(partner, 0) + (total - got)
        day.cash += -got if buying else got
        if not buying:
            for product, count, price in lines:
                day.sell(product, neg * count, neg * count * price, partner)
            day.added[partner] = day.added.get(partner, 0) + (total - got)
        day.check_books()
    return step


# Page, partner field, partner, amount: money received from a customer or paid out.
MONEY = [
    ("收款单", "客户名称", "李四便利店", 40),
    ("付款单", "供应商名称", "宏达批发", 100),
]


def money_step(page, partner_field, partner, amount):
    def step(day):
        day.click(day.main, "page tab", "首页")
        day.click(day.main, "push button", page)
        day.look(day.main, "page tab", page)
        day.fill(day.main, partner_field, partner[:2])
        day.pick(partner)
        grid = day.grid()
        day.type_cell(grid, 0, "账户名称", ACCOUNT[:1])
        day.pick(ACCOUNT)
        day.type_cell(grid, 0, "金额", str(amount))
        day.key_on("Return")
        day.expect("the entry", [day.d.cell_text(grid, 0, c) for c in ("账户名称", "金额")],
                   [ACCOUNT, "%.2f" % amount])
        day.click(day.main, "push button", "保存并新增")
        day.debts[partner] -= amount
        day.cash += amount if page == "收款单" else -amount
        if page == "收款单":
            day.received[partner] = day.received.get(partner, 0) + amount
        day.wait_books()
    return step


EXPENSE = ("水电煤气", 25, "十二月电费")


def expense_step(day):
    item, amount, note = EXPENSE
    day.click(day.main, "page tab", "首页")
    day.click(day.main, "push button", "资金流水")
    day.look(day.main, "page tab", "资金流水")
    day.click(day.main, "push button", "记支出")
    day.fill(day.main, "支出金额", str(amount))
    day.fill(day.main, "支出项目", item[:2])
    day.pick(item)
    day.fill(day.main, "说明", note)
    day.click(day.main, "push button", "保存")
    day.cash -= amount
    day.wait_books()
    day.wait_row(day.grid(), "说明", note, {"收支项目": item, "支出": "￥%.2f" % amount})
    rows = day.db("select ProjectName, OutAmount from Account where AccountDesp = ?", (note,))
    day.expect("the expense in Account", rows, [(item, amount)])


def bill_code(day, partner, nth):
    rows = day.db("select BillCode from SaleBills where CompanyName = ? and IsSystem = 0 "
                  "order by BillCode", (partner,))
    return rows[nth][0]


def reopen_step(day):
    """Opens the first sale from the list by its 修改 cell and sells two fewer."""
    code = bill_code(day, "李四便利店", 0)
    day.open_page("销售单查询")
    grid = day.grid()
    day.wait_row(grid, "单据编号", code, {"客户名称": "李四便利店"})
    day.press(day.row_cell(grid, "单据编号", code, "修改"), day.control)
    day.control = "the bill form of %s" % code
    day.look(day.main, "radio button", "销售出货")
    lines = day.grid()
    day.wait_row(lines, "品名规格", "可乐330ml", {"数量": "12.00"})
    # As on a new bill the click selects what the cell holds: the digits replace it.
    day.control = "the 数量 cell of the stored bill"
    day.d.click(day.d.cell(lines, 0, "数量"))
    day.d.type_text("10")
    day.key_on("Return")
    day.expect("the changed line", day.d.cell_text(lines, 0, "金额"), "35.00")
    day.click(day.main, "push button", "保存并新增")
    day.stock["可乐330ml"] += 2
    day.debts["李四便利店"] -= 7
    day.added["李四便利店"] -= 7
    day.sell("可乐330ml", -2, -7, "李四便利店")
    day.wait_books()
    rows = day.db("select BillAmount, GetAmount, OweAmount from SaleBills where BillCode = ?",
                  (code,))
    day.expect("the changed bill", rows, [(59, 30, 29)])


def reprint_step(day):
    """Reopens the changed sale from its list and prints it to a PDF: it stays as stored."""
    code = bill_code(day, "李四便利店", 0)
    sql = ("select SaleID, CreateDate, LastUpdateDate, BillAmount from SaleBills "
           "where BillCode = ? and IsDelete = 0")
    stored = day.db(sql, (code,))
    day.open_page("销售单查询")
    # The tab still holds the form of the bill saved last: back to its list.
    day.click(day.main, "push button", "查看历史单据")
    day.look(day.main, "push button", "查询")
    grid = day.grid()
    day.wait_row(grid, "单据编号", code, {"客户名称": "李四便利店"})
    day.press(day.row_cell(grid, "单据编号", code, "修改"), day.control)
    day.control = "the bill form of %s" % code
    lines = day.grid()
    day.wait_row(lines, "品名规格", "可乐330ml", {"数量": "10.00"})
    day.click(day.main, "push button", "打印")
    win = day.window("打印设置")
    day.look(win, "combo box", "打印到文件(PDF)")
    path = os.path.abspath(os.path.join(day.home, "..", "销售单.pdf"))
    day.fill(win, "输出文件", path)
    day.click(win, "push button", "打印(P)")
    day.d.gone("打印设置")
    day.control = "the printed bill"
    day.wait_for("the PDF written", lambda: os.path.exists(path) and os.path.getsize(path) > 0,
                 timeout=15)
    day.wait_for("the bill's number in the PDF",
                 lambda: code in subprocess.run(["pdftotext", "-layout", path, "-"],
                                                capture_output=True, text=True).stdout,
                 timeout=8)
    day.expect("the printed bill as stored", day.db(sql, (code,)), stored)


def delete_step(day):
    """Deletes the retail sale by its 删除 cell on the list."""
    code = bill_code(day, "零售客户", 0)
    day.open_page("销售单查询")
    # The tab still holds the form of the bill saved last: back to its list.
    day.click(day.main, "push button", "查看历史单据")
    day.look(day.main, "push button", "查询")
    grid = day.grid()
    day.wait_row(grid, "单据编号", code, {"客户名称": "零售客户"})
    day.press(day.row_cell(grid, "单据编号", code, "删除"), day.control)
    day.answer("确定", "删除单据", "您确认要删除该单据吗?")
    day.stock["可乐330ml"] += 2
    day.cash -= 7
    day.sell("可乐330ml", -2, -7, "零售客户")
    day.wait_books()
    rows = day.db("select count(*) from SaleBills where BillCode = ? and IsDelete = 0", (code,))
    day.expect("the deleted bill", rows, [(0,)])
    day.control = "the list without %s" % code
    end = time.time() + 8
    while code in [r[0] for r in day.d.rows(grid, ["单据编号"])]:
        if time.time() > end:
            raise StepFailure("the list still shows %s" % code)
        time.sleep(0.2)


def money_text(amount):
    return ("-" if amount < 0 else "") + "￥%.2f" % abs(amount)


def fresh_pages_step(day):
    """The pages left open show the new figures when they come back, untouched."""
    day.open_page("货品库存")
    day.wait_row(day.grid(), "品名规格", "薯片", {"库存数量": "%.2f" % day.stock["薯片"]})
    day.open_page("资金流水", shortcut=True)
    grid = day.grid()
    deleted = day.db("select BillCode from SaleBills where IsDelete = 1")
    day.control = "the cash journal's rows"
    end = time.time() + 8
    while True:
        codes = [r[0] for r in day.d.rows(grid, ["业务编号"], limit=40)]
        total = "".join(day.d.cell_text(grid, 0, "结余").split())
        if not any(code in codes for (code,) in deleted) and total == money_text(day.cash):
            break
        if time.time() > end:
            raise StepFailure("the journal shows %s and the balance %r, expected %r without %s"
                              % (codes, total, money_text(day.cash), deleted))
        time.sleep(0.2)


def exit_step(day):
    """Closes the program choosing to exit, once and for all."""
    day.click(day.main, "push button", "关闭")
    win = day.window("Lumaro提示")
    day.click(win, "radio button", "退出Lumaro")
    box = day.look(win, "check box", "不再提醒")
    if not day.d.checked(box):
        day.press(box, day.control)
    day.wait_for("不再提醒 ticked", lambda: day.d.checked(box))
    day.click(win, "push button", "确定")
    day.wait_exit()
    ini = read_ini(os.path.join(day.home, "AWMain.ini"))
    day.expect("the stored exit choice", (ini.get("SYSCONFIG", "ExitMode", fallback=None),
                                          ini.get("SYSCONFIG", "ExitValue", fallback=None)),
               ("1", "1"))
    backups = os.path.join(day.home, "..", "user", "LMRBackupData")
    day.expect("a daily backup written", bool(os.path.isdir(backups) and os.listdir(backups)),
               True)


def restart_step(day):
    """Starts again: the data is still there, and closing asks nothing."""
    day.d.start_program()
    day.login()
    day.main_window()
    day.open_page("客户欠款")
    day.wait_row(day.grid(), "客户名称", "李四便利店",
                 {"应收款": "%.2f" % day.debts["李四便利店"]})
    # The stored choice is to exit: one confirmation, then no tray-or-exit question.
    day.click(day.main, "push button", "关闭")
    day.answer("确定", "Lumaro", "是否确认退出Lumaro?")
    day.control = "the program ending without another question"
    end = time.time() + 40
    while day.d.app_proc.poll() is None:
        if any(w.name == "Lumaro提示" for w in day.d.windows()):
            raise StepFailure("the tray-or-exit question came after the confirmation")
        if time.time() > end:
            raise StepFailure("the program did not end")
        time.sleep(0.2)
    day.expect("the exit status", day.d.app_proc.returncode, 0)


def report_rows(day):
    """What each report must show, from the test's own entries: page, key column, rows."""
    opening = dict((p[6], p[7]) for p in PARTNERS)
    customer = "李四便利店"
    return [
        ("应收欠款报告", "客户名称", {customer: {
            "期初应收款": "%.2f" % opening[customer],
            "增加应收款": "%.2f" % day.added[customer],
            "收回应收款": "%.2f" % day.received[customer],
            "期末应收款": "%.2f" % day.debts[customer]}}),
        ("销售统计报告", "品名规格", {product: {"数量": "%.2f" % count, "金额": "%.2f" % amount}
                                  for product, (count, amount) in day.sold.items()}),
        ("库存统计报告", "品名规格", {product: {"期末结存 数量": "%.2f" % count}
                                  for product, count in day.stock.items()}),
        ("利润统计报告", "往来单位名称", {customer: {
            "折后金额": "%.2f" % day.profit[customer][0],
            "成本金额": "%.2f" % day.profit[customer][1],
            "利润金额": "%.2f" % (day.profit[customer][0] - day.profit[customer][1])}}),
    ]


def reports_step(day):
    for page, key_column, rows in report_rows(day):
        day.open_page(page)
        day.click(day.main, "push button", "统计")
        grid = day.grid()
        for key, want in rows.items():
            day.wait_row(grid, key_column, key, want)
        day.d.screenshot(page)


def profit_figures(day, customer="李四便利店"):
    amount, cost = day.profit[customer]
    return amount, cost, amount - cost


def export_step(day):
    """The profit report into a workbook, read back cell by cell."""
    day.open_page("利润统计报告")
    day.click(day.main, "push button", "导出")
    win = day.window("请选择导出文件的保存位置")
    path = os.path.abspath(os.path.join(day.home, "..", "利润统计报告.xlsx"))
    day.fill(win, "文件名称", path)
    day.click(win, "push button", "保存(S)")
    day.d.gone("请选择导出文件的保存位置")
    day.wait_for("the workbook written", lambda: os.path.exists(path), timeout=10)
    # Without a spreadsheet program on the desktop the page says where the file went.
    day.control = "the export's message"
    box = day.d.window("导出提示", timeout=8, exact=True)
    day.expect("the message names the file", path in box.description.replace("\r", "")
               .replace("\n", ""), True)
    day.click(box, "push button", "确定")
    day.d.gone("导出提示")
    import openpyxl
    day.control = "the exported workbook"
    rows = []
    end = time.time() + 8
    while True:
        try:
            book = openpyxl.load_workbook(path, read_only=True)
            rows = [r for r in book.worksheets[0].iter_rows(values_only=True)]
            break
        except Exception:  # still being written
            if time.time() > end:
                raise
            time.sleep(0.3)
    day.expect("the workbook's header", rows[0][:4],
               ("往来单位名称", "折后金额", "成本金额", "利润金额"))
    lines = [r for r in rows if r and r[0] == "李四便利店"]
    day.expect("the customer's row", [tuple(round(v, 2) for v in r[1:4]) for r in lines],
               [profit_figures(day)])


def pdf_step(day):
    """The profit report printed to a PDF through the print dialog, read back as text."""
    day.open_page("利润统计报告")
    day.click(day.main, "push button", "打印")
    win = day.window("打印设置")
    day.look(win, "combo box", "打印到文件(PDF)")
    path = os.path.abspath(os.path.join(day.home, "..", "利润统计报告.pdf"))
    day.fill(win, "输出文件", path)
    day.click(win, "push button", "打印(P)")
    day.d.gone("打印设置")
    day.control = "the printed PDF"
    day.wait_for("the PDF written", lambda: os.path.exists(path) and os.path.getsize(path) > 0,
                 timeout=15)
    text = ""
    end = time.time() + 8
    while "合计" not in text and time.time() < end:
        time.sleep(0.3)
        text = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True,
                              text=True).stdout
    amount, cost, profit = profit_figures(day)
    line = [ln.split() for ln in text.splitlines() if "李四便利店" in ln]
    day.expect("the PDF's shop and title", [SHOP in text, "客户利润报告" in text], [True, True])
    day.expect("the PDF's customer line", [ln[1:5] for ln in line],
               [["李四便利店", "￥%.2f" % amount, "￥%.2f" % cost, "￥%.2f" % profit]])


BOOKS = ("stock", "debts", "cash", "sold", "added", "received", "avg", "profit")


def open_backup(day):
    """设置 > 数据备份与恢复, through the menu's keys: menus are not in the tree."""
    day.click(day.main, "push button", "设置")
    time.sleep(0.5)
    for _ in range(6):
        day.key_on("Down")
    day.key_on("Return")
    win = day.window("设置中心")
    tab = day.look(win, "page tab", "数据备份与恢复")
    day.expect("the open entry", day.d.selected(tab), True)
    return win


def backup_step(day):
    win = open_backup(day)
    folder = os.path.abspath(os.path.join(day.home, "..", "备份"))
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, SHOP + ".lmr")
    # Nothing chosen yet: the balloon at the field says so.
    day.click(win, "push button", "开始备份")
    day.balloon("请输入或选择数据备份的路径！")
    day.fill(win, "本地数据备份", path)
    day.click(win, "push button", "开始备份")
    day.answer("确定", "备份恢复", "数据已备份至：\n" + path)
    day.click(win, "push button", "确定")
    day.d.gone("设置中心")
    day.expect("the backup file", os.path.isfile(path), True)
    day.backup = path
    day.saved_books = {k: copy.deepcopy(getattr(day, k)) for k in BOOKS}
    day.saved_bills = day.db("select BillCode from SaleBills where IsDelete = 0 order by 1")


# The bill that the restore takes away again.
LATE_BILL = ("销售单", "客户名称", "李四便利店", [("薯片", 2, 6)], 0, "XSD")


def restore_step(day):
    """Back to the backup: the program restarts, the late bill is gone, the file is sound.
    The clerk logs in this time."""
    win = open_backup(day)
    day.fill(win, "本地数据恢复", day.backup)
    day.click(win, "push button", "开始恢复")
    day.answer("确定", "备份恢复", "本次操作将覆盖原来的数据！请确认是否进行恢复数据操作？")
    day.answer("确定", "提示信息", "数据恢复成功！Lumaro会重新启动！")
    day.control = "the restarted program"
    day.d.adopt_restart()
    day.login("营业员")
    day.main_window()
    for k, v in day.saved_books.items():
        setattr(day, k, v)
    day.expect("the sales bills after the restore",
               day.db("select BillCode from SaleBills where IsDelete = 0 order by 1"),
               day.saved_bills)
    day.expect("the integrity check", day.db("pragma integrity_check"), [("ok",)])
    day.check_books()
    day.open_page("客户欠款")
    day.wait_row(day.grid(), "客户名称", "李四便利店",
                 {"应收款": "%.2f" % day.debts["李四便利店"]})


def refused_step(day):
    """The clerk may not see the profit report: one refusal, and no page for it."""
    day.click(day.main, "page tab", "首页")
    day.click(day.main, "link", "利润统计报告")
    day.answer("确定", "提示信息", "您没有相应的权限！")
    day.expect("a tab for the refused page",
               [t.name for t in day.d.find_all(day.main, "page tab", "利润统计报告")], [])


STEPS = [
    ("登录", Day.login),
    ("首次使用向导", Day.wizard),
    ("主窗口", Day.main_window),
] + [("新增" + p[6], partner_step(*p)) for p in PARTNERS] + [
    ("新增类别", category_step),
] + [("新增货品" + p[0], product_step(*p)) for p in PRODUCTS] + [
    (b[5] + b[2], bill_step(*b)) for b in BILLS] + [
    (m[0] + m[2], money_step(*m)) for m in MONEY] + [
    ("记支出", expense_step),
    ("修改销售单", reopen_step),
    ("重印销售单", reprint_step),
    ("删除销售单", delete_step),
    ("回到货品库存和资金流水", fresh_pages_step),
    ("报表", reports_step),
    ("导出利润表", export_step),
    ("打印利润表到PDF", pdf_step),
    ("备份", backup_step),
    ("备份后再开一张单", bill_step(*LATE_BILL)),
    ("恢复备份", restore_step),
    ("营业员无权打开利润表", refused_step),
    ("退出并记住", exit_step),
    ("再次启动", restart_step),
]


def parse_and_prepare():
    """The command line, with fresh screenshot and program folders; gives args and home."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--shots", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--display")
    args = parser.parse_args()
    shutil.rmtree(args.shots, ignore_errors=True)
    os.makedirs(args.shots)
    shutil.rmtree(args.work, ignore_errors=True)
    home = os.path.join(args.work, "home")
    os.makedirs(home)
    return args, home


def run_steps(desk, day, steps, started):
    """Runs the steps in order with a screenshot after each; False at the first failure."""
    for name, step in steps:
        day.step_name, day.control, day.clicked = name, "", ""
        try:
            step(day)
            time.sleep(0.3)
            shot = desk.screenshot(name)
            print("ok   %-16s %5.1fs  %s" % (name, time.time() - started, shot))
        except Exception as error:  # noqa: BLE001 - every failure names its step
            shot = desk.screenshot(name + "-failed")
            print("FAIL step %s: %s (looking for %s%s); screenshot %s" % (
                name, error, day.control or "-",
                ", after clicking " + day.clicked if day.clicked else "", shot))
            if not isinstance(error, StepFailure):
                traceback.print_exc()
            return False
    return True


def main():
    args, home = parse_and_prepare()
    desk = Desktop(args.program, home, args.shots, visible=args.display)
    day = Day(desk, home)
    started = time.time()
    try:
        desk.start_x()
        desk.start_program()
        if not run_steps(desk, day, STEPS, started):
            return 1
    finally:
        desk.stop()
    print("the day passed in %.1fs" % (time.time() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
