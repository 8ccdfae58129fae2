#!/usr/bin/env python3
"""Writes the standard print templates resources/BackupNoteFiles/*.ndf (docs/ndf-format.md),
all but SaleBill.ndf, which is kept by hand; the receipt-size sales bill
resources/SamllNoteFiles/SaleBill.ndf; and the product-code forms
resources/ProdcodeNoteFiles/*.ndf, the standard forms with the product code as the first
column after the row number, widened so that long codes print whole.

Each note is a row of NOTES: file, title, page kind, the header lines of label and field
pairs, the table columns (heading, field, width in mm, alignment), the totals row under the
table (column heading -> sum field) and the footer lines of label and field pairs. Fields are
the captions (NoteCitation.FCitationName) of the note type's staged fields.

Page kind 1 notes are 190 mm wide (A4 portrait less its margins). They are also kept within
the 241 x 140 mm voucher with 18 rows, which the print dialog sets up on the first opening
of a note type that is no bill list: header, heading row, 18 rows, totals row and one footer
line stay within its 130 mm. Vouchers (page kind 2) are 231 mm wide as SaleBill.ndf.

Run from the repository root:
    python3 tools/gen_note_templates.py [--check]
The generated files are committed; the build does not run this. --check compares instead
of writing and exits 1 when a file differs.
"""

import argparse
import json
import os
import sys

RESOURCES = "resources"
STANDARD = "BackupNoteFiles"
RECEIPT = "SamllNoteFiles"  # the folder's name is spelt so
PRODCODE = "ProdcodeNoteFiles"
FAMILY = "宋体"
WIDTH = {1: 190.0, 2: 231.0}
ROW = 4.5
HEADING = 5.5
LINE = 5.0  # header lines
FOOT_LINE = 4.5

L, C, R = "left", "center", "right"


def font(size, bold=False):
    return {"family": FAMILY, "size": size, "bold": bold}


def style():
    return {"layer": 0, "lineColor": 0, "textColor": 0, "printVisible": True}


def text_object(band, rect, text, align=L, size=9, bold=False):
    obj = {"type": 4, "band": band, "rect": rect, "text": text, "align": align,
           "font": font(size, bold)}
    obj.update(style())
    return obj


def field_object(band, rect, field, align=L, size=9, bold=False):
    obj = {"type": 8, "band": band, "rect": rect, "field": field, "align": align,
           "font": font(size, bold)}
    obj.update(style())
    return obj


def line_object(band, rect, width=0.4):
    obj = {"type": 3, "band": band, "rect": rect, "lineWidth": width}
    obj.update(style())
    return obj


def rect_object(band, rect, width=0.2):
    obj = {"type": 5, "band": band, "rect": rect, "lineWidth": width}
    obj.update(style())
    return obj


def label_width(label):
    # 9 pt: about 3.2 mm a Chinese character, the full-width colon included.
    return round(len(label) * 3.2 + 1.0, 1)


def place_pairs(objects, band, y, pairs, width, height):
    """Label and field pairs across the width, in equal slots; a pair (label, field, span)
    takes span slots. A field of None is a plain text; "至" joins two fields in one slot."""
    slots = sum(pair[2] if len(pair) > 2 else 1 for pair in pairs)
    slot = width / slots
    x = 0.0
    for pair in pairs:
        label, field = pair[0], pair[1]
        span = pair[2] if len(pair) > 2 else 1
        w = slot * span
        lw = label_width(label)
        objects.append(text_object(band, [round(x, 1), y, lw, height], label))
        if isinstance(field, tuple):  # a period: from 至 to
            fw = (w - lw - 8) / 2
            objects.append(field_object(band, [round(x + lw, 1), y, round(fw, 1), height],
                                        field[0]))
            objects.append(text_object(band, [round(x + lw + fw, 1), y, 6, height], "至",
                                       align=C))
            objects.append(field_object(band,
                                        [round(x + lw + fw + 6, 1), y, round(fw, 1), height],
                                        field[1]))
        else:
            objects.append(field_object(band, [round(x + lw, 1), y, round(w - lw - 2, 1),
                                               height], field))
        x += w


def build(note):
    kind = note["kind"]
    width = note.get("width", WIDTH[kind])
    columns = note["columns"]
    total = sum(c[2] for c in columns)
    if abs(total - width) > 0.01:
        raise SystemExit("%s: columns are %.1f mm, the page %.1f mm" % (note["file"], total,
                                                                        width))
    small = note.get("small", False)
    cell_size = 8 if small else 9
    heading_size = note.get("headingSize", cell_size)
    objects = [
        field_object("header", [0, 1, width, 7], "@店铺名称", align=C, size=14, bold=True),
        text_object("header", [0, 8, width, 6], note["title"], align=C, size=12, bold=True),
    ]
    title_width = max(35.0, len(note["title"].replace(" ", "")) * 4.6 + 4)
    objects.append(line_object("header", [round((width - title_width) / 2, 1), 14,
                                          round(title_width, 1), 0]))
    y = 16.0
    for pairs in note["header"]:
        place_pairs(objects, "header", y, pairs, width, LINE)
        y += LINE + 0.5
    origin_y = y + 1.0

    table_bottom_pad = 0.0
    totals = note.get("totals")
    if totals:
        headings = [c[0] for c in columns]
        objects.append(rect_object("footer", [0, 0, width, ROW]))
        x = 0.0
        lead = None
        for column in columns:
            if column[0] in totals:
                objects.append(field_object("footer", [round(x + 0.5, 1), 0, column[2] - 1,
                                                       ROW], totals[column[0]], align=R,
                                            size=cell_size))
                if lead is None:
                    lead = x
            x += column[2]
        unknown = set(totals) - set(headings)
        if unknown:
            raise SystemExit("%s: totals of no column: %s" % (note["file"], unknown))
        objects.append(text_object("footer", [0, 0, lead, ROW], "合计", align=C,
                                   size=cell_size, bold=True))
        table_bottom_pad = ROW
    fy = table_bottom_pad + 1.0
    for pairs in note.get("footer", []):
        place_pairs(objects, "footer", fy, pairs, width, FOOT_LINE)
        fy += FOOT_LINE + 0.5

    table = {
        "origin": [0, origin_y],
        "headingHeight": HEADING,
        "rowHeight": ROW,
        "lineWidth": 0.2,
        "headingFont": font(heading_size, True),
        "cellFont": font(cell_size),
        "rules": dict(type=3, **style()),
        "headings": dict(type=4, **style()),
        "cells": dict(type=8, **style()),
        "columns": [{"heading": c[0], "field": c[1], "width": c[2], "align": c[3]}
                    for c in columns],
    }
    return {"format": "lumaro-ndf", "version": 1, "pageKind": kind, "objects": objects,
            "table": table}


def period(label="日期："):
    return (label, ("@起始日期", "@结束日期"))


def contact(link="@店铺联系方式"):
    return [("店铺地址：", "@店铺地址"), ("联系方式：", link)]


NOTES = [
    # ---- bills and vouchers (page kind 2) ----
    {
        "file": "PurBill.ndf", "title": "进 货 单", "kind": 2,
        "header": [
            [("供应商：", "@供应商"), ("单据日期：", "@单据日期"), ("单据编号：", "@单据编号")],
            [("结算账户：", "@结算账户"), ("联系电话：", "@联系电话"),
             ("店铺地址：", "@店铺地址")],
        ],
        "columns": [
            ("行号", "@行号", 10, C), ("货品代码", "@货品代码", 25, L),
            ("品名规格", "@品名规格", 66, L), ("单位", "@单位", 15, C),
            ("数量", "@数量", 25, R), ("单价", "@单价", 30, R), ("金额", "@金额", 30, R),
            ("货品备注", "@货品备注", 30, L),
        ],
        "footer": [
            [("数量合计：", "@数量合计"), ("金额合计：", "@金额合计"),
             ("大写：", "@单据金额大写")],
            [("本次付款：", "@本次付款"), ("本单欠款：", "@本单欠款"),
             ("单据说明：", "@单据说明")],
        ],
    },
    {
        "file": "RecAccountBill.ndf", "title": "收 款 单", "kind": 2,
        "header": [
            [("客户：", "@客户"), ("单据日期：", "@单据日期"), ("单据编号：", "@单据编号")],
            [("联系人：", "@联系人"), ("联系电话：", "@联系电话"), ("店铺地址：", "@店铺地址")],
        ],
        "columns": [
            ("行号", "@行号", 10, C), ("账户名称", "@账户名称", 60, L),
            ("银行名称", "@银行名称", 60, L), ("银行账号", "@银行账号", 61, L),
            ("金额", "@金额", 40, R),
        ],
        "footer": [
            [("金额合计：", "@金额合计"), ("大写：", "@单据金额大写", 2)],
            [("单据说明：", "@单据说明", 3)],
        ],
    },
    {
        "file": "PayAccountBill.ndf", "title": "付 款 单", "kind": 2,
        "header": [
            [("供应商：", "@供应商"), ("单据日期：", "@单据日期"), ("单据编号：", "@单据编号")],
            [("联系人：", "@联系人"), ("联系电话：", "@联系电话"), ("店铺地址：", "@店铺地址")],
        ],
        "columns": [
            ("行号", "@行号", 10, C), ("账户名称", "@账户名称", 60, L),
            ("银行名称", "@银行名称", 60, L), ("银行账号", "@银行账号", 61, L),
            ("金额", "@金额", 40, R),
        ],
        "footer": [
            [("金额合计：", "@金额合计"), ("大写：", "@单据金额大写", 2)],
            [("单据说明：", "@单据说明", 3)],
        ],
    },
    # ---- lists (page kind 1) ----
    {
        "file": "SaleBillList.ndf", "title": "销售单列表", "kind": 1,
        "header": [contact()],
        "columns": [
            ("行号", "@行号", 9, C), ("单据日期", "@单据日期", 19, C),
            ("业务编号", "@业务编号", 27, L), ("客户名称", "@客户名称", 33, L),
            ("出货金额", "@出货金额", 21, R), ("折后金额", "@折后金额", 21, R),
            ("收款金额", "@收款金额", 21, R), ("结算账户", "@结算账户", 18, L),
            ("备注", "@备注", 21, L),
        ],
        "totals": {"出货金额": "@出货金额合计", "折后金额": "@折后金额合计",
                   "收款金额": "@收款金额合计"},
    },
    {
        "file": "PurBillList.ndf", "title": "进货单列表", "kind": 1,
        "header": [contact()],
        "columns": [
            ("行号", "@行号", 9, C), ("单据日期", "@单据日期", 19, C),
            ("业务编号", "@业务编号", 27, L), ("供应商名称", "@供应商名称", 33, L),
            ("进货金额", "@进货金额", 21, R), ("折后金额", "@折后金额", 21, R),
            ("付款金额", "@付款金额", 21, R), ("结算账户", "@结算账户", 18, L),
            ("备注", "@备注", 21, L),
        ],
        "totals": {"进货金额": "@进货金额合计", "折后金额": "@折后金额合计",
                   "付款金额": "@付款金额合计"},
    },
    {
        "file": "AccItemBill.ndf", "title": "资金流水", "kind": 1,
        "header": [[period()] + contact()],
        "columns": [
            ("行号", "@行号", 10, C), ("业务日期", "@业务日期", 20, C),
            ("业务编号", "@业务编号", 28, L), ("摘要", "@摘要", 30, L),
            ("往来单位", "@往来单位", 28, L), ("收支项目", "@收支项目", 20, L),
            ("收入", "@收入", 18, R), ("支出", "@支出", 18, R), ("结余", "@结余", 18, R),
        ],
        "totals": {"收入": "@收入合计", "支出": "@支出合计", "结余": "@结余合计"},
    },
    {
        # The purchase price is staged for every user, also those without the right to see
        # it, so the standard list leaves it out; the designer can add "@进货价".
        "file": "ProdStockBill.ndf", "title": "货品库存", "kind": 1,
        "header": [contact()],
        "columns": [
            ("行号", "@行号", 10, C), ("货品代码", "@货品代码", 26, L),
            ("品名规格", "@品名规格", 58, L), ("货品类别", "@货品类别", 28, L),
            ("单位", "@单位", 14, C), ("库存数量", "@库存数量", 18, R),
            ("零售价", "@零售价", 18, R), ("批发价", "@批发价", 18, R),
        ],
    },
    {
        "file": "CustListBill.ndf", "title": "应收欠款", "kind": 1,
        "header": [contact()],
        "columns": [
            ("行号", "@行号", 12, C), ("客户代码", "@客户代码", 28, L),
            ("客户名称", "@客户名称", 50, L), ("联系人", "@联系人", 22, L),
            ("联系电话", "@联系电话", 28, L), ("传真", "@传真", 25, L),
            ("应收款", "@应收款", 25, R),
        ],
    },
    {
        "file": "SupListBill.ndf", "title": "应付欠款", "kind": 1,
        "header": [contact()],
        "columns": [
            ("行号", "@行号", 12, C), ("供应商代码", "@供应商代码", 28, L),
            ("供应商名称", "@供应商名称", 50, L), ("联系人", "@联系人", 22, L),
            ("联系电话", "@联系电话", 28, L), ("传真", "@传真", 25, L),
            ("应付款", "@应付款", 25, R),
        ],
    },
    {
        "file": "SettleAccount.ndf", "title": "结算账户", "kind": 1,
        "header": [contact()],
        "columns": [
            ("行号", "@行号", 14, C), ("账户名称", "@账户名称", 50, L),
            ("银行名称", "@银行名称", 50, L), ("银行账号", "@银行账号", 46, L),
            ("当前余额", "@当前余额", 30, R),
        ],
    },
    # ---- reports (page kind 1) ----
    {
        "file": "SaleBillRpt.ndf", "title": "销售统计报告", "kind": 1,
        "header": [[("客户：", "@客户"), ("日期：", ("@开始时间", "@结束时间"))],
                   contact("@联系方式")],
        "columns": [
            ("行号", "@行号", 12, C), ("货品代码", "@货品代码", 32, L),
            ("品名规格", "@品名规格", 70, L), ("单位", "@单位", 16, C),
            ("数量", "@数量", 28, R), ("金额", "@金额", 32, R),
        ],
        "totals": {"数量": "@数量合计", "金额": "@金额合计"},
        "footer": [[("折扣金额合计：", "@折扣金额合计"), ("折后金额合计：", "@折后金额合计")]],
    },
    {
        "file": "PurBillRpt.ndf", "title": "进货统计报告", "kind": 1,
        "header": [[("供应商：", "@供应商"), ("日期：", ("@开始时间", "@结束时间"))],
                   contact("@联系方式")],
        "columns": [
            ("行号", "@行号", 12, C), ("货品代码", "@货品代码", 32, L),
            ("品名规格", "@品名规格", 70, L), ("单位", "@单位", 16, C),
            ("数量", "@数量", 28, R), ("金额", "@金额", 32, R),
        ],
        "totals": {"数量": "@数量合计", "金额": "@金额合计"},
        "footer": [[("折扣金额合计：", "@折扣金额合计"), ("折后金额合计：", "@折后金额合计")]],
    },
    {
        "file": "SaleBillRptDetail.ndf", "title": "销售统计报告明细", "kind": 1, "small": True,
        "header": [[("客户：", "@客户_抬头"), ("日期：", ("@开始时间", "@结束时间"))],
                   contact("@联系方式")],
        "columns": [
            ("行号", "@行号", 8, C), ("单据日期", "@单据日期", 17, C),
            ("单据编码", "@单据编码", 24, L), ("客户", "@客户", 22, L),
            ("货品代码", "@货品代码", 16, L), ("品名规格", "@品名规格", 27, L),
            ("单位", "@单位", 8, C), ("数量", "@数量", 12, R), ("单价", "@单价", 13, R),
            ("金额", "@金额", 15, R), ("折扣金额", "@折扣金额", 14, R),
            ("折后金额", "@折后金额", 14, R),
        ],
    },
    {
        "file": "PurBillRptDetail.ndf", "title": "进货统计报告明细", "kind": 1, "small": True,
        "header": [[("供应商：", "@供应商_抬头"), ("日期：", ("@开始时间", "@结束时间"))],
                   contact("@联系方式")],
        "columns": [
            ("行号", "@行号", 8, C), ("单据日期", "@单据日期", 17, C),
            ("单据编码", "@单据编码", 24, L), ("供应商", "@供应商", 22, L),
            ("货品代码", "@货品代码", 16, L), ("品名规格", "@品名规格", 27, L),
            ("单位", "@单位", 8, C), ("数量", "@数量", 12, R), ("单价", "@单价", 13, R),
            ("金额", "@金额", 15, R), ("折扣金额", "@折扣金额", 14, R),
            ("折后金额", "@折后金额", 14, R),
        ],
    },
    {
        "file": "CostList.ndf", "title": "库存统计报告", "kind": 1, "small": True,
        "header": [[period()] + contact()],
        "columns": [
            ("行号", "@行号", 8, C), ("货品代码", "@货品代码", 18, L),
            ("品名规格", "@品名规格", 32, L), ("单位", "@单位", 8, C),
            ("期初数量", "@期初结存数量", 15, R), ("期初金额", "@期初结存金额", 16, R),
            ("进货数量", "@日常进货数量", 15, R), ("进货金额", "@日常进货金额", 16, R),
            ("出货数量", "@日常出货数量", 15, R), ("出货金额", "@日常出货金额", 16, R),
            ("结存数量", "@期末结存数量", 15, R), ("结存金额", "@期末结存金额", 16, R),
        ],
        "totals": {"期初数量": "@期初结存数量合计", "期初金额": "@期初结存金额合计",
                   "进货数量": "@日常进货数量合计", "进货金额": "@日常进货金额合计",
                   "出货数量": "@日常出货数量合计", "出货金额": "@日常出货金额合计",
                   "结存数量": "@期末结存数量合计", "结存金额": "@期末结存金额合计"},
    },
    {
        # Fourteen columns: the four-character headings of the 11 mm columns take 7 pt.
        "file": "CostListItem.ndf", "title": "库存统计明细", "kind": 1, "small": True,
        "headingSize": 7,
        "header": [[("货品：", "@品名规格"), period()], contact()],
        "columns": [
            ("行号", "@行号", 7, C), ("业务类型", "@业务类型", 14, C),
            ("业务日期", "@业务日期", 18, C), ("业务编号", "@业务编号", 23, L),
            ("交易单位", "@交易单位", 20, L),
            ("进货数量", "@日常进货数量", 11, R), ("进货单价", "@日常进货单价", 11, R),
            ("进货金额", "@日常进货金额", 14, R),
            ("出货数量", "@日常出货数量", 11, R), ("出货单价", "@日常出货单价", 11, R),
            ("出货金额", "@日常出货金额", 14, R),
            ("结存数量", "@期末结存数量", 11, R), ("结存单价", "@期末结存单价", 11, R),
            ("结存金额", "@期末结存金额", 14, R),
        ],
        "totals": {"进货数量": "@日常进货数量合计", "进货金额": "@日常进货金额合计",
                   "出货数量": "@日常出货数量合计", "出货金额": "@日常出货金额合计",
                   "结存数量": "@期末结存数量合计", "结存金额": "@期末结存金额合计"},
    },
    {
        "file": "RecBill.ndf", "title": "应收欠款报告", "kind": 1,
        "header": [[period()] + contact()],
        "columns": [
            ("行号", "@行号", 12, C), ("客户名称", "@客户名称", 58, L),
            ("期初应收款", "@期初应收款", 30, R), ("增加应收款", "@增加应收款", 30, R),
            ("收回应收款", "@收回应收款", 30, R), ("期末应收款", "@期末应收款", 30, R),
        ],
        "totals": {"期初应收款": "@期初应收款合计", "增加应收款": "@增加应收款合计",
                   "收回应收款": "@收回应收款合计", "期末应收款": "@期末应收款合计"},
    },
    {
        "file": "PayBill.ndf", "title": "应付欠款报告", "kind": 1,
        "header": [[period()] + contact()],
        "columns": [
            ("行号", "@行号", 12, C), ("供应商名称", "@供应商名称", 58, L),
            ("期初应付款", "@期初应付款", 30, R), ("增加应付款", "@增加应付款", 30, R),
            ("支付应付款", "@支付应付款", 30, R), ("期末应付款", "@期末应付款", 30, R),
        ],
        "totals": {"期初应付款": "@期初应付款合计", "增加应付款": "@增加应付款合计",
                   "支付应付款": "@支付应付款合计", "期末应付款": "@期末应付款合计"},
    },
    {
        "file": "RecItemBill.ndf", "title": "应收欠款明细", "kind": 1,
        "header": [[("客户名称：", "@客户名称"), period()], contact()],
        "columns": [
            ("行号", "@行号", 12, C), ("业务日期", "@业务日期", 24, C),
            ("业务编号", "@业务编号", 34, L), ("摘要", "@摘要", 40, L),
            ("增加应收款", "@增加应收款", 26, R), ("收回应收款", "@收回应收款", 27, R),
            ("期末应收款", "@期末应收款", 27, R),
        ],
        "totals": {"增加应收款": "@增加应收款合计", "收回应收款": "@收回应收款合计",
                   "期末应收款": "@期末应收款合计"},
    },
    {
        "file": "PayItemBill.ndf", "title": "应付欠款明细", "kind": 1,
        "header": [[("供应商名称：", "@供应商名称"), period()], contact()],
        "columns": [
            ("行号", "@行号", 12, C), ("业务日期", "@业务日期", 24, C),
            ("业务编号", "@业务编号", 34, L), ("摘要", "@摘要", 40, L),
            ("增加应付款", "@增加应付款", 26, R), ("支付应付款", "@支付应付款", 27, R),
            ("期末应付款", "@期末应付款", 27, R),
        ],
        "totals": {"增加应付款": "@增加应付款合计", "支付应付款": "@支付应付款合计",
                   "期末应付款": "@期末应付款合计"},
    },
    {
        "file": "RecAccountChecking.ndf", "title": "应收对账单", "kind": 1, "small": True,
        "header": [[("客户名称：", "@客户名称"), period()], contact()],
        "columns": [
            ("行号", "@行号", 8, C), ("货品代码", "@货品代码", 20, L),
            ("品名规格", "@品名规格", 38, L), ("单位", "@单位", 10, C),
            ("数量", "@数量", 14, R), ("单价", "@单价", 14, R), ("金额", "@金额", 18, R),
            ("折扣额", "@折扣额", 16, R), ("增加应收款", "@增加应收款", 18, R),
            ("收回应收款", "@收回应收款", 17, R), ("期末应收款", "@期末应收款", 17, R),
        ],
        "totals": {"增加应收款": "@增加应收款合计", "收回应收款": "@收回应收款合计"},
    },
    {
        "file": "PayAccountChecking.ndf", "title": "应付对账单", "kind": 1, "small": True,
        "header": [[("供应商名称：", "@供应商名称"), period()], contact()],
        "columns": [
            ("行号", "@行号", 8, C), ("货品代码", "@货品代码", 20, L),
            ("品名规格", "@品名规格", 38, L), ("单位", "@单位", 10, C),
            ("数量", "@数量", 14, R), ("单价", "@单价", 14, R), ("金额", "@金额", 18, R),
            ("折扣额", "@折扣额", 16, R), ("增加应付款", "@增加应付款", 18, R),
            ("支付应付款", "@支付应付款", 17, R), ("期末应付款", "@期末应付款", 17, R),
        ],
        "totals": {"增加应付款": "@增加应付款合计", "支付应付款": "@支付应付款合计"},
    },
    {
        "file": "CustProfitBill.ndf", "title": "客户利润报告", "kind": 1,
        "header": [[period()] + contact()],
        "columns": [
            ("行号", "@行号", 12, C), ("客户名称", "@客户名称", 62, L),
            ("销售金额", "@销售金额", 30, R), ("成本金额", "@成本金额", 30, R),
            ("利润", "@利润", 30, R), ("利润率", "@利润率", 26, R),
        ],
        "totals": {"销售金额": "@销售金额合计", "成本金额": "@成本金额合计",
                   "利润": "@利润合计"},
    },
    {
        "file": "ProdProfitBill.ndf", "title": "货品利润报告", "kind": 1,
        "header": [[period()] + contact()],
        "columns": [
            ("行号", "@行号", 10, C), ("货品代码", "@货品代码", 22, L),
            ("品名规格", "@品名规格", 42, L), ("单位", "@单位", 12, C),
            ("数量", "@数量", 20, R), ("销售金额", "@销售金额", 22, R),
            ("成本金额", "@成本金额", 22, R), ("利润", "@利润", 22, R),
            ("利润率", "@利润率", 18, R),
        ],
        "totals": {"数量": "@数量合计", "销售金额": "@销售金额合计",
                   "成本金额": "@成本金额合计", "利润": "@利润合计"},
    },
    {
        "file": "CustProfitItemBill.ndf", "title": "客户利润明细", "kind": 1, "small": True,
        "header": [[period()] + contact()],
        "columns": [
            ("行号", "@行号", 8, C), ("日期", "@日期", 17, C),
            ("客户名称", "@客户名称", 22, L), ("货品代码", "@货品代码", 16, L),
            ("品名规格", "@品名规格", 30, L), ("单位", "@单位", 8, C),
            ("数量", "@数量", 12, R), ("折后单价", "@折后单价", 13, R),
            ("销售金额", "@销售金额", 17, R), ("成本金额", "@成本金额", 17, R),
            ("利润", "@利润", 17, R), ("利润率", "@利润率", 13, R),
        ],
        "totals": {"数量": "@数量合计", "销售金额": "@销售金额合计",
                   "成本金额": "@成本金额合计", "利润": "@利润合计"},
    },
    {
        "file": "ProdProfitItemBill.ndf", "title": "货品利润明细", "kind": 1, "small": True,
        "header": [[period()] + contact()],
        "columns": [
            ("行号", "@行号", 8, C), ("日期", "@日期", 17, C),
            ("客户名称", "@客户名称", 22, L), ("货品代码", "@货品代码", 16, L),
            ("品名规格", "@品名规格", 30, L), ("单位", "@单位", 8, C),
            ("数量", "@数量", 12, R), ("折后单价", "@折后单价", 13, R),
            ("销售金额", "@销售金额", 17, R), ("成本金额", "@成本金额", 17, R),
            ("利润", "@利润", 17, R), ("利润率", "@利润率", 13, R),
        ],
        "totals": {"数量": "@数量合计", "销售金额": "@销售金额合计",
                   "成本金额": "@成本金额合计", "利润": "@利润合计"},
    },
    {
        "file": "AccReportBill.ndf", "title": "收支统计报告", "kind": 1,
        "header": [[period(), ("收支类型：", "@收支类型"), ("项目：", "@项目")], contact()],
        "columns": [
            ("行号", "@行号", 12, C), ("收支项目", "@收支项目", 70, L),
            ("收入", "@收入", 36, R), ("支出", "@支出", 36, R), ("结余", "@结余", 36, R),
        ],
        "totals": {"收入": "@收入合计", "支出": "@支出合计", "结余": "@结余合计"},
    },
    {
        "file": "AccReportItemBill.ndf", "title": "收支统计明细", "kind": 1,
        "header": [[period(), ("收支类型：", "@收支类型"), ("项目：", "@项目")], contact()],
        "columns": [
            ("行号", "@行号", 10, C), ("业务日期", "@业务日期", 22, C),
            ("业务编号", "@业务编号", 30, L), ("摘要", "@摘要", 42, L),
            ("往来单位", "@往来单位", 32, L), ("收支项目", "@收支项目", 26, L),
            ("金额", "@金额", 28, R),
        ],
        "totals": {"金额": "@金额合计"},
    },
    {
        "file": "StockWarning.ndf", "title": "库存预警报告", "kind": 1,
        "header": [contact()],
        "columns": [
            ("行号", "@行号", 10, C), ("货品代码", "@货品代码", 24, L),
            ("品名规格", "@品名规格", 50, L), ("单位", "@单位", 12, C),
            ("最高存量", "@最高存量", 20, R), ("最低存量", "@最低存量", 20, R),
            ("当前库存", "@当前库存", 20, R), ("状态", "@状态", 12, C),
            ("超储短缺数量", "@超储短缺数量", 22, R),
        ],
    },
]


# The sales bill as the hand-kept standard SaleBill.ndf lays it out; only its product-code
# form is generated from it.
SALE_BILL = {
    "file": "SaleBill.ndf", "title": "销 售 单", "kind": 2,
    "header": [
        [("客户：", "@客户"), ("单据日期：", "@单据日期"), ("单据编号：", "@单据编号")],
        [("结算账户：", "@结算账户"), ("联系电话：", "@联系电话"), ("店铺地址：", "@店铺地址")],
    ],
    "columns": [
        ("行号", "@行号", 10, C), ("货品代码", "@货品代码", 25, L),
        ("品名规格", "@品名规格", 66, L), ("单位", "@单位", 15, C),
        ("数量", "@数量", 25, R), ("单价", "@单价", 30, R), ("金额", "@金额", 30, R),
        ("货品备注", "@货品备注", 30, L),
    ],
    "footer": [
        [("数量合计：", "@数量合计"), ("金额合计：", "@金额合计"), ("大写：", "@单据金额大写")],
        [("本次收款：", "@本次收款"), ("本单欠款：", "@本单欠款"), ("单据说明：", "@单据说明")],
    ],
}

# Receipt printers take 80 mm rolls: 72 mm printable, one line of pairs at most two wide.
RECEIPTS = [
    {
        "folder": RECEIPT, "file": "SaleBill.ndf", "title": "销 售 单", "kind": 2,
        "width": 72.0, "small": True,
        "header": [
            [("单号：", "@单据编号")],
            [("日期：", "@单据日期"), ("客户：", "@客户")],
        ],
        "columns": [
            ("品名规格", "@品名规格", 32, L), ("数量", "@数量", 12, R),
            ("单价", "@单价", 13, R), ("金额", "@金额", 15, R),
        ],
        "footer": [
            [("数量合计：", "@数量合计"), ("金额合计：", "@金额合计")],
            [("本次收款：", "@本次收款"), ("本单欠款：", "@本单欠款")],
            [("地址：", "@店铺地址", 2)],
        ],
    },
]

# The note types that offer a product-code form, by their standard template.
PRODCODE_FILES = [
    "SaleBill.ndf", "PurBill.ndf", "ProdStockBill.ndf", "CostList.ndf", "ProdProfitBill.ndf",
    "ProdProfitItemBill.ndf", "CustProfitItemBill.ndf", "RecAccountChecking.ndf",
    "PayAccountChecking.ndf", "StockWarning.ndf", "SaleBillRpt.ndf", "SaleBillRptDetail.ndf",
    "PurBillRpt.ndf", "PurBillRptDetail.ndf",
]
CODE = "@货品代码"
NAME = "@品名规格"


def prodcode_form(note):
    """The product code right after the row number, wider by what the name column gives."""
    columns = list(note["columns"])
    code = next(c for c in columns if c[1] == CODE)
    name = next(c for c in columns if c[1] == NAME)
    give = 10 if note["kind"] == 2 else 6
    if name[2] - give < 20:
        raise SystemExit("%s: the name column is too narrow to give" % note["file"])
    columns.remove(code)
    columns[columns.index(name)] = (name[0], name[1], name[2] - give, name[3])
    first = 1 if columns[0][1] == "@行号" else 0
    columns.insert(first, (code[0], code[1], code[2] + give, code[3]))
    form = dict(note)
    form["folder"] = PRODCODE
    form["columns"] = columns
    return form


def all_notes():
    by_file = {note["file"]: note for note in NOTES}
    by_file[SALE_BILL["file"]] = SALE_BILL
    notes = [dict(note, folder=STANDARD) for note in NOTES]
    notes += RECEIPTS
    notes += [prodcode_form(by_file[name]) for name in PRODCODE_FILES]
    return notes


def text_of(note):
    return json.dumps(build(note), ensure_ascii=False, indent=4) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    stale = []
    for note in all_notes():
        folder = os.path.join(RESOURCES, note["folder"])
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, note["file"])
        text = text_of(note)
        if args.check:
            try:
                with open(path, encoding="utf-8") as existing:
                    if existing.read() != text:
                        stale.append(path)
            except FileNotFoundError:
                stale.append(path)
            continue
        with open(path, "w", encoding="utf-8", newline="\n") as out:
            out.write(text)
    if stale:
        print("differs: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
