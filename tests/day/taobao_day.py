#!/usr/bin/env python3
"""A Taobao shop owner's day with the real LumaroMain against a fake bridge on 127.0.0.1:
the hub's login, the refunds page (reading, cancelling, quantities, 退货 and 批量退货), the
sales returns and stock it leaves, and the orders' delivery.

  taobao_day.py --program build/bin/LumaroMain --shots DIR --work DIR [--display :N]"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Desktop  # noqa: E402
from fake_bridge import Bridge, refund, trade  # noqa: E402
import shop_day  # noqa: E402

REFUNDS = "/lmr/taobao/refunds/get"
QUESTION = "正在读取淘宝网店中的数据，是否确认需求读取操作?"


def write_settings(home, bridge):
    base = "http://" + bridge.host
    with open(os.path.join(home, "AWMain.ini"), "w", encoding="utf-8") as ini:
        ini.write("[WEBSERVICE]\nBridgeHost=%s\nConnectivityProbeUrl=%s/probe\n"
                  "HttpConnectTimeout=2000\nPostConnectTimeout=2000\n" % (base, base))


def hub_step(day):
    """淘宝数据同步 from the tools strip of the home page: its icon has no control of its
    own, so the click goes to its place."""
    day.click(day.main, "page tab", "首页")
    x, y, w, h = day.d.rect(day.main)
    dx, dy = day.d.offset(day.main)
    day.d.click_at(x + dx + 137, y + dy + h - 82)
    day.clicked = "the 淘宝数据同步 icon"
    tab = day.look(day.main, "page tab", "淘宝数据同步")
    day.wait_for("the hub in front", lambda: day.d.selected(tab))


def refunds_login_step(day):
    day.click(day.main, "push button", "同步退款信息")
    win = day.window("Lumaro-淘宝账号登录")
    day.fill(win, "帐户名", "小店掌柜")
    day.fill(win, "AppKey", "K1")
    # A password field does not tell its text: typed once, into the field with the focus.
    secret = day.look(win, "password text", "AppSecret")
    day.d.click(secret)
    day.d.wait_focus(secret)
    day.d.type_text("Sec7Qz")
    day.click(win, "push button", "确定")
    day.refunds = day.window("Lumaro-淘宝退款单信息")
    day.expect("the login asked of the bridge",
               len(day.bridge.paths("/lmr/generatekey")), 1)


def titles(day, grid, blocks):
    return [day.d.cell_text(grid, 4 * i + 3, "商品名称") for i in range(blocks)]


def read_step(day):
    """Five refunds on three pages: five blocks, and the hint to check the quantities."""
    win = day.refunds
    day.click(win, "push button", "读取退款")
    day.look(win, "label", "完成读取！已读取5条“已完成”退款单", timeout=15)
    day.balloon("请修改退货数量！")
    day.expect("pages asked", len(day.bridge.paths(REFUNDS)), 3)
    grid = day.look(win, "table", "")
    day.expect("the blocks", titles(day, grid, 5), ["围巾%d号" % i for i in range(1, 6)])


def read_until_page_two(day):
    asked = len(day.bridge.paths(REFUNDS))
    day.bridge.delay = {2: 3}
    day.click(day.refunds, "push button", "读取退款")
    day.wait_for("page 2 asked", lambda: len(day.bridge.paths(REFUNDS)) == asked + 2)
    day.click(day.refunds, "push button", "取消读取")
    return asked


def cancel_step(day):
    """取消读取 while page 2 is on its way: No reads on, Yes stops after it."""
    win = day.refunds
    asked = read_until_page_two(day)
    day.d.screenshot("取消读取的提问")
    day.answer("否", "提示信息", QUESTION)
    day.look(win, "label", "完成读取！已读取5条“已完成”退款单", timeout=15)
    day.expect("pages asked", len(day.bridge.paths(REFUNDS)), asked + 3)
    asked = read_until_page_two(day)
    day.answer("是", "提示信息", QUESTION)
    day.look(win, "label", "部分信息已读取！已读取4条“已完成”退款单", timeout=15)
    day.expect("pages asked", len(day.bridge.paths(REFUNDS)), asked + 2)
    day.bridge.delay = {}
    grid = day.look(win, "table", "")
    day.expect("the blocks", titles(day, grid, 5), ["围巾%d号" % i for i in range(1, 5)] + [""])


def quantity_step(day):
    """A click on the quantity and a key open its editor; an emptied quantity keeps the
    focus with its hint, a new one gives the amount."""
    win = day.refunds
    grid = day.look(win, "table", "")
    cell = day.d.cell(grid, 3, "数量")
    day.d.click(cell)
    day.d.type_text("5")
    day.d.key("ctrl+a")
    day.d.key("BackSpace")
    day.d.key("Tab")
    day.balloon("请输入大于0的整数！")
    day.d.screenshot("清空数量")
    day.d.key("ctrl+a")
    day.d.type_text("1")
    day.d.key("Tab")
    day.wait_for("the amount of 1", lambda: [day.d.cell_text(grid, 3, c) for c in
                                            ("数量", "金额")] == ["1", "50.00"])


def return_one_step(day):
    """退货 on block 1 with the quantity lowered to 1."""
    win = day.refunds
    grid = day.look(win, "table", "")
    day.press(day.d.cell(grid, 0, "操作"), "the 退货 of block 1")
    day.balloon("操作成功，该单已经生成Lumaro的退货单！")
    day.expect("block 1's action", day.d.cell_text(grid, 0, "操作"), "OK")
    rows = day.db("select BillType, CompanyName, BillAmount, GetAmount from SaleBills "
                  "where IsSystem = 0")
    day.expect("the return of R1", rows, [(4, "淘宝网客户", -50, -80)])


def batch_step(day):
    win = day.refunds
    grid = day.look(win, "table", "")
    day.click(win, "push button", "批量退货")
    day.balloon("恭喜，淘宝退款单数据同步成功！")
    day.expect("the actions", [day.d.cell_text(grid, 4 * i, "操作") for i in range(4)],
               ["OK"] * 4)
    rows = day.db("select count(*), sum(BillAmount), sum(GetAmount) from SaleBills "
                  "where IsSystem = 0 and BillType = 4")
    day.expect("the four returns", rows, [(4, -350, -320)])


def reopen_step(day):
    """Closed and opened again: a new reading lists only the refund never converted."""
    win = day.refunds
    day.click(win, "push button", "取消")
    day.d.gone("Lumaro-淘宝退款单信息")
    day.click(day.main, "push button", "同步退款信息")
    day.refunds = win = day.window("Lumaro-淘宝退款单信息")
    day.click(win, "push button", "读取退款")
    day.look(win, "label", "完成读取！已读取1条“已完成”退款单", timeout=15)
    grid = day.look(win, "table", "")
    day.expect("the one block", [day.d.cell_text(grid, 3, "商品名称"),
                                 day.d.cell_text(grid, 4, "商品名称")], ["围巾5号", ""])
    day.click(win, "push button", "取消")
    day.d.gone("Lumaro-淘宝退款单信息")


def bills_step(day):
    """The returns on the sales list and the goods back in stock."""
    day.open_page("销售单查询")
    # The returns carry the refunds' November date: this year, not this month.
    day.click(day.main, "push button", "选择日期")
    time.sleep(0.8)
    day.pick("本年")
    time.sleep(0.3)
    day.click(day.main, "push button", "查询")
    grid = day.grid()
    codes = [c for (c,) in day.db("select BillCode from SaleBills where IsSystem = 0 "
                                  "and BillType = 4 order by BillCode")]
    day.wait_row(grid, "单据编号", codes[0], {"客户名称": "淘宝网客户"})
    day.d.screenshot("销售单查询")
    day.open_page("货品库存")
    grid = day.grid()
    for i, count in ((1, 1), (2, 2), (3, 2), (4, 2)):
        day.wait_row(grid, "品名规格", "围巾%d号 颜色:灰色 70%d" % (i, i),
                     {"库存数量": "%.2f" % count})


def orders_step(day):
    """同步订单信息 reads the paid orders; 发货 on one opens the delivery page."""
    day.click(day.main, "page tab", "淘宝数据同步")
    day.click(day.main, "push button", "同步订单信息")
    win = day.window("淘宝订单信息")
    day.click(win, "push button", "读取")
    grid = day.look(win, "table", "")
    day.control = "the order of 买家丙"
    day.wait_for("the order listed", lambda: any(
        "买家丙" in (day.d.cell_text(grid, r, c) or "")
        for r in range(3) for c in range(grid.queryTable().nColumns)), timeout=10)
    day.d.screenshot("淘宝订单信息")
    cells = [(r, c) for r in range(4) for c in range(grid.queryTable().nColumns)
             if day.d.cell_text(grid, r, c) == "发货"]
    day.press(day.d.cell(grid, *cells[0]), "发货")
    deliver = day.window("Lumaro-确认淘宝发货")
    day.fill(deliver, "发货人", "张三")
    day.fill(deliver, "手机号码", "13800002222")
    day.fill(deliver, "邮政编码", "310012")
    addresses = [a for a in day.d.find_all(deliver, "text", "") if day.value(a) == ""]
    day.d.fill(addresses[0], "文三路8号")
    day.click(deliver, "push button", "刷新物流公司信息")
    day.d.screenshot("确认发货")
    day.click(deliver, "combo box", "物流公司")
    time.sleep(0.4)
    day.key_on("Down")
    day.key_on("Return")
    day.fill(deliver, "物流单号", "YT10001")
    day.click(deliver, "push button", "确定")
    # The first sales bill of the month; the returns are numbered in November.
    code = "XSD%s0001" % time.strftime("%Y%m")
    day.answer("确 定", "Lumaro", "订单生成销售单成功！销售单号为" + code)
    day.d.gone("Lumaro-确认淘宝发货")
    sent = day.bridge.paths("/lmr/taobao/trade/delivery")
    day.expect("the delivery sent", [("tid=9001" in q, "outer_id=YT10001" in q)
                                     for (_, _, q, _) in sent], [(True, True)])
    rows = day.db("select CompanyName, BillAmount from SaleBills where BillCode = ?", (code,))
    day.expect("the sales bill of the order", rows, [("淘宝网客户", 136)])
    day.click(win, "push button", "关闭")
    day.d.gone("淘宝订单信息")


STEPS = [
    ("登录", shop_day.Day.login),
    ("首次使用向导", shop_day.Day.wizard),
    ("主窗口", shop_day.Day.main_window),
    ("淘宝数据同步", hub_step),
    ("登录淘宝", refunds_login_step),
    ("读取退款", read_step),
    ("取消读取", cancel_step),
    ("改数量", quantity_step),
    ("退货", return_one_step),
    ("批量退货", batch_step),
    ("再次打开", reopen_step),
    ("退货单和库存", bills_step),
    ("淘宝订单", orders_step),
]


def main():
    args, home = shop_day.parse_and_prepare()
    bridge = Bridge()
    bridge.start()
    write_settings(home, bridge)
    desk = Desktop(args.program, home, args.shots, visible=args.display)
    day = shop_day.Day(desk, home)
    day.bridge = bridge
    bridge.trades = [trade("9001", "买家丙", "绿茶礼盒", "68.00", "2")]
    bridge.refunds = [refund("R%d" % i, title="围巾%d号" % i, outer="WJ-%02d" % i,
                             iid="70%d" % i) for i in range(1, 6)]
    started = time.time()
    try:
        desk.start_x()
        desk.start_program()
        if not shop_day.run_steps(desk, day, STEPS, started):
            return 1
    finally:
        desk.stop()
        bridge.stop()
    print("the Taobao day passed in %.1fs" % (time.time() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
