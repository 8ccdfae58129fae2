/*
 * Describes the tables of a new account set as data: for each one its name, the database file it
 * belongs to, its CREATE statement, the statements to run after it, and the rows it starts with.
 * BuildSchema assembles the list and AccountSetSchema hands out one shared copy of it. Values
 * known only when an account set is created, such as dates, the program version and page
 * addresses, stand in the rows as markers. SeedValueText turns a marker into text from the
 * SeedContext the caller passes, so the shared list itself stays unchanged. The derived tables and
 * the longest row lists come from other modules.
 */
#include "SchemaTables.h"

#include "DebtTotals.h"
#include "SchemaSeedData.h"
#include "StockNames.h"
#include "StockSortBreaks.h"

namespace {

// Marks a date that the caller supplies through the context. The rows of AdvancedBaseData,
// BaseData and Project use it for both CreateDate and LastUpdateDate, so those rows share one date
// within an account set. It has nothing to do with the Func column of the same name, which is
// filled with fixed text such as "2011-3-15". The User rows have a fixed date as well,
// "2010-06-07".
const SeedValue StartDate{SeedValue::Kind::StartDate};
// Marks the context's now value and is used only for the last two columns of the SystemInfo row,
// CreateDate and LastUpdateDate. It is a kind of its own because the context carries it separately
// from startDate, so the two can differ in value or format.
const SeedValue Now{SeedValue::Kind::Now};
// Fills the Version column of the SystemInfo row, so a new account set records the version given
// in the context and not the column's default of 1.0.0.1. It is the tenth value, and its position
// counts: that INSERT names no columns, so its 25 values follow the order of the CREATE TABLE. A
// column added to SystemInfo needs a further placeholder and a further value at the same position.
// The Version values in the Func rows are fixed text and do not use this marker.
const SeedValue ProgramVersion{SeedValue::Kind::ProgramVersion};
// Stands in the FuncURL column of the F3020 row, whose page gets a width of 522 and a height of
// 370. Keeping the address out of the table means it can change through the context without an
// edit to the schema.
const SeedValue ParcelPageUrl{SeedValue::Kind::ParcelPageUrl};
// The same arrangement for the F3100 row, with a width of 518 and a height of 375. The other Func
// rows have an empty FuncURL.
const SeedValue InvoicePageUrl{SeedValue::Kind::InvoicePageUrl};

// The order of the list carries meaning. The derived tables are kept by triggers, and SQLite needs
// a table to exist before a trigger can be put on it, so they stay behind the bills, the journal
// and the stock ledger they follow. The order of rows counts too, because AUTOINCREMENT numbers a
// new table from 1: in AdvancedBaseData the QBLB row gets ID 1, and the QTLB row after it has
// ParentID 1. Swapping them would make QTLB its own parent. Likewise the UserResource rows carry
// "2", the ID of the second User row.
std::vector<SchemaTable> BuildSchema() {
    // Each entry gives six fields by position: name, file, CREATE, follow-up statements, INSERT,
    // rows. A table without starting rows leaves the last two empty together. A row needs one
    // value for each question mark, in the order of the INSERT's columns; Func has 28. Columns the
    // INSERT leaves out take their DEFAULT, while an empty text that is given does not. Follow-up
    // statements run in order and need not be indexes: SysPrintData gains KeyWordType there.
    // SQLite uses an index with a WHERE part only for queries whose own conditions imply it, so
    // queries on open orders must repeat local_status<>'1'.
    return {
        {
            u"OperateInfo",
            SchemaFile::Web,
            u"CREATE TABLE OperateInfo ("
            u"UseDate VARCHAR(30) NOT NULL, "
            u"FunNo VARCHAR(30) NOT NULL, "
            u"UseTimes INTEGER DEFAULT 0)",
            {},
            {},
            {},
        },
        {
            u"StoreMgrInfo",
            SchemaFile::Web,
            u"CREATE TABLE StoreMgrInfo ("
            u"UpdateTime VARCHAR(30) NOT NULL, "
            u"StoreInfo VARCHAR(200), "
            u"IsSend INTEGER DEFAULT 0)",
            {},
            {},
            {},
        },
        {
            u"ActiveNotes",
            SchemaFile::Account,
            u"CREATE TABLE ActiveNotes ("
            u"ActiveNoteID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
            u"ActiveNoteTime VARCHAR(30), "
            u"ActiveContent VARCHAR(1000), "
            u"ActiveNoteType INTEGER DEFAULT 0, "
            u"IsActive INTEGER DEFAULT 1, "
            u"IsLost INTEGER DEFAULT 0, "
            u"IsCancel INTEGER DEFAULT 0, "
            u"WeekDay INTEGER DEFAULT 1, "
            u"Aheadtime INTEGER DEFAULT 5, "
            u"Frequency INTEGER DEFAULT 0, "
            u"IsRead INTEGER DEFAULT 0, "
            u"UserName VARCHAR(30) DEFAULT '', "
            u"CreateDate VARCHAR(30))",
            {
                // A user's memos of a day or month, by a range of their times.
                u"CREATE INDEX activenotes_index_time ON ActiveNotes (UserName, ActiveNoteTime)",
                // The open memos the reminder timer looks for, without the closed ones.
                u"CREATE INDEX activenotes_index_open ON ActiveNotes (UserName, ActiveNoteTime) "
                u"WHERE IsRead=0 AND IsCancel=0",
            },
            {},
            {},
        },
        {
            u"net_tbshop",
            SchemaFile::Account,
            u"CREATE TABLE net_tbshop ("
            u"id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
            u"sid VARCHAR(100), "
            u"cid VARCHAR(100), "
            u"nick VARCHAR(100), "
            u"title VARCHAR(100), "
            u"desc VARCHAR(100), "
            u"bulletin VARCHAR(100), "
            u"country VARCHAR(100), "
            u"state VARCHAR(100), "
            u"city VARCHAR(100), "
            u"district VARCHAR(100), "
            u"address VARCHAR(100), "
            u"zip VARCHAR(100), "
            u"pic_path VARCHAR(100), "
            u"created VARCHAR(100), "
            u"modified VARCHAR(100))",
            {},
            {},
            {},
        },
        {
            u"net_tbprodqtv",
            SchemaFile::Account,
            u"CREATE TABLE net_tbprodqtv ("
            u"id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
            u"num_iid VARCHAR(100), "
            u"sku_id VARCHAR(100), "
            u"prodid VARCHAR(100))",
            {
                // An item's link to its product: every order line and item row looks it up.
                u"CREATE INDEX net_tbprodqtv_index_item ON net_tbprodqtv (num_iid, sku_id)",
            },
            {},
            {},
        },
        {
            u"net_tbprod",
            SchemaFile::Account,
            u"CREATE TABLE net_tbprod ("
            u"id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
            u"num_iid VARCHAR(100), "
            u"title nvarchar(100), "
            u"desc VARCHAR(100), "
            u"price VARCHAR(100), "
            u"cid VARCHAR(100), "
            u"seller_cids VARCHAR(100), "
            u"props VARCHAR(100), "
            u"outer_id VARCHAR(100), "
            u"list_time VARCHAR(100), "
            u"delist_time VARCHAR(100), "
            u"approve_status VARCHAR(100), "
            u"post_fee VARCHAR(100), "
            u"express_fee VARCHAR(100), "
            u"ems_fee VARCHAR(100), "
            u"has_invoice VARCHAR(100), "
            u"sku_id VARCHAR(100), "
            u"sku_outer_id VARCHAR(100), "
            u"sku_val VARCHAR(100), "
            u"last_update VARCHAR(100), "
            u"has_warranty VARCHAR(100))",
            {
                // An item by its number: each item stored replaces its earlier row.
                u"CREATE INDEX net_tbprod_index_item ON net_tbprod (num_iid, sku_id)",
            },
            {},
            {},
        },
        {
            u"net_tbbillmain",
            SchemaFile::Account,
            u"CREATE TABLE net_tbbillmain ("
            u"id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
            u"seller_nick VARCHAR(100), "
            u"buyer_nick VARCHAR(100), "
            u"title VARCHAR(100), "
            u"created VARCHAR(100), "
            u"tid VARCHAR(100), "
            u"seller_rate VARCHAR(100), "
            u"buyer_rate VARCHAR(100), "
            u"status VARCHAR(100), "
            u"payment VARCHAR(100), "
            u"total_fee VARCHAR(100), "
            u"post_fee VARCHAR(100), "
            u"pay_time VARCHAR(100), "
            u"consign_time VARCHAR(100), "
            u"buyer_memo VARCHAR(100), "
            u"receiver_name VARCHAR(100), "
            u"receiver_state VARCHAR(100), "
            u"receiver_city VARCHAR(100), "
            u"receiver_district VARCHAR(100), "
            u"receiver_address VARCHAR(100), "
            u"receiver_zip VARCHAR(100), "
            u"receiver_mobile VARCHAR(100), "
            u"receiver_phone VARCHAR(100), "
            u"alipay_no VARCHAR(100), "
            u"buyer_message VARCHAR(100), "
            u"companycode VARCHAR(100), "
            u"companyname VARCHAR(100), "
            u"outerid VARCHAR(100), "
            u"local_status VARCHAR(100) DEFAULT '0', "
            u"local_billcode VARCHAR(100), "
            u"local_date VARCHAR(100), "
            u"creatdatetime varchar(30))",
            {
                // An order by its number: storing, converting and delivering look it up.
                u"CREATE INDEX net_tbbillmain_index_tid ON net_tbbillmain (tid)",
                // The orders not yet turned into bills, which the orders page lists and a new read
                // replaces.
                u"CREATE INDEX net_tbbillmain_index_open ON net_tbbillmain (seller_nick, tid) "
                u"WHERE local_status<>'1'",
                // The newest download time.
                u"CREATE INDEX net_tbbillmain_index_created ON net_tbbillmain (creatdatetime)",
            },
            {},
            {},
        },
        {
            u"net_tbbillitem",
            SchemaFile::Account,
            u"CREATE TABLE net_tbbillitem ("
            u"id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
            u"tid VARCHAR(100), "
            u"oid VARCHAR(100), "
            u"num_iid VARCHAR(100), "
            u"outer_id VARCHAR(100), "
            u"title VARCHAR(100), "
            u"price VARCHAR(100), "
            u"num VARCHAR(100), "
            u"total_fee VARCHAR(100), "
            u"payment VARCHAR(100), "
            u"sku_id VARCHAR(100), "
            u"sku_properties_name VARCHAR(100), "
            u"status VARCHAR(100), "
            u"local_prodid VARCHAR(100), "
            u"cid VARCHAR(100))",
            {
                // An order's lines in their state.
                u"CREATE INDEX net_tbbillitem_index_tid ON net_tbbillitem (tid, status)",
            },
            {},
            {},
        },
        {
            u"net_tbcity",
            SchemaFile::Account,
            u"CREATE TABLE net_tbcity ("
            u"indexid INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
            u"id VARCHAR(100), "
            u"name VARCHAR(100), "
            u"parent_id VARCHAR(100), "
            u"type VARCHAR(100))",
            {
                // The regions under a region.
                u"CREATE INDEX net_tbcity_index_parent ON net_tbcity (parent_id)",
            },
            {},
            {},
        },
        {
            u"net_tblogst",
            SchemaFile::Account,
            u"CREATE TABLE net_tblogst ("
            u"indexid INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
            u"id VARCHAR(100), "
            u"name VARCHAR(100), "
            u"code VARCHAR(100))",
            {},
            {},
            {},
        },
        {
            u"net_tbaddress",
            SchemaFile::Account,
            u"CREATE TABLE net_tbaddress ("
            u"sender_name VARCHAR(100), "
            u"sender_state VARCHAR(100), "
            u"sender_city VARCHAR(100), "
            u"sender_district VARCHAR(100), "
            u"sender_address VARCHAR(100), "
            u"sender_zip VARCHAR(100), "
            u"sender_mobile VARCHAR(100), "
            u"sender_phone VARCHAR(100), "
            u"lastupdate VARCHAR(100))",
            {},
            {},
            {},
        },
        {
            u"net_tbrefund",
            SchemaFile::Account,
            u"CREATE TABLE net_tbrefund ("
            u"id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
            u"refund_id VARCHAR(100), "
            u"sid VARCHAR(100), "
            u"refund_fee VARCHAR(100), "
            u"desc VARCHAR(100), "
            u"payment VARCHAR(100), "
            u"status VARCHAR(100), "
            u"reason VARCHAR(100), "
            u"good_status VARCHAR(100), "
            u"order_status VARCHAR(100), "
            u"modified VARCHAR(100), "
            u"has_good_return VARCHAR(100), "
            u"title VARCHAR(100), "
            u"num VARCHAR(100), "
            u"created VARCHAR(100), "
            u"company_name VARCHAR(100), "
            u"oid VARCHAR(100), "
            u"total_fee VARCHAR(100), "
            u"num_iid VARCHAR(100), "
            u"outer_id VARCHAR(100), "
            u"sku_id VARCHAR(100), "
            u"sku_val VARCHAR(100), "
            u"tid VARCHAR(100), "
            u"seller_nick VARCHAR(100), "
            u"buyer_nick VARCHAR(100), "
            u"price VARCHAR(100), "
            u"address VARCHAR(100), "
            u"alipay_no VARCHAR(100), "
            u"local_status VARCHAR(100), "
            u"local_billcode VARCHAR(100), "
            u"local_date VARCHAR(100), "
            u"local_prodid VARCHAR(100), "
            u"creatdatetime varchar(30))",
            {
                // A refund by its id: every download and conversion looks it up.
                u"CREATE INDEX net_tbrefund_index_id ON net_tbrefund (refund_id)",
            },
            {},
            {},
        },
        {
            u"SysSetting",
            SchemaFile::Account,
            u"CREATE TABLE SysSetting ("
            u"SettingType VARCHAR(20) NOT NULL, "
            u"SettingVal VARCHAR(20) NOT NULL)",
            {},
            u"INSERT INTO SysSetting (SettingType, SettingVal) VALUES (?, ?)",
            {
                {u"PriceDecimalDot", u"2"},
                {u"CountDecimalDot", u"2"},
                {u"MoneyDecimalDot", u"2"},
            },
        },
        {
            u"Func",
            SchemaFile::Account,
            u"CREATE TABLE Func ("
            u"ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
            u"FuncId VARCHAR(100) NOT NULL, "
            u"FuncType VARCHAR(100) NOT NULL, "
            u"FuncName VARCHAR(100) NOT NULL, "
            u"Desc VARCHAR(100), "
            u"SmallIcon VARCHAR(100), "
            u"BigIcon VARCHAR(100), "
            u"FuncStyle VARCHAR(100), "
            u"FuncURL VARCHAR(100), "
            u"Width INTEGER DEFAULT 0, "
            u"Height INTEGER DEFAULT 0, "
            u"FuncCode VARCHAR(100), "
            u"ResCode VARCHAR(100), "
            u"IsNormal INTEGER DEFAULT 2, "
            u"IsNetStore INTEGER DEFAULT 0, "
            u"IsApply INTEGER DEFAULT 0, "
            u"IsUse INTEGER DEFAULT 0, "
            u"OrderNo INTEGER DEFAULT 0, "
            u"Price NUMERIC(10,4), "
            u"ReleaseDate VARCHAR(100), "
            u"StartDate VARCHAR(100), "
            u"ExpireDate VARCHAR(100), "
            u"LimitVersion VARCHAR(100), "
            u"IsRecommend INTEGER DEFAULT 0, "
            u"TotalUsers INTEGER DEFAULT 0, "
            u"TotalComments INTEGER DEFAULT 0, "
            u"Rating NUMERIC(10,4), "
            u"Version VARCHAR(30), "
            u"Remark VARCHAR(30))",
            {
                // An app by its code: every catalogue entry is looked up by it.
                u"CREATE INDEX func_index_code ON Func (FuncCode)",
            },
            u"INSERT INTO Func (FuncId, FuncType, FuncName, Desc, SmallIcon, BigIcon, FuncStyle, "
            u"FuncURL, Width, Height, FuncCode, ResCode, IsNormal, IsNetStore, IsApply, IsUse, "
            u"OrderNo, Price, ReleaseDate, StartDate, ExpireDate, LimitVersion, IsRecommend, "
            u"TotalUsers, TotalComments, Rating, Version, Remark) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
            u"?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {
                {u"405",
                 u"3",
                 u"打印模板设置",
                 u"[打印模板设置]所有打印模板集中管理，客户根据需要自定义调整所需要的打印模板。",
                 u"F3050_S.bmp",
                 u"F3050_B.bmp",
                 u"1",
                 u"",
                 u"",
                 u"",
                 u"F3050",
                 u"1700",
                 2,
                 1,
                 1,
                 1,
                 10,
                 0,
                 u"2011-3-15",
                 u"2011-3-15",
                 u"",
                 u"2.0.0.0",
                 u"",
                 65478,
                 4471,
                 8,
                 u"2.0.0.0",
                 u""},
                {u"409",
                 u"3",
                 u"淘宝数据同步",
                 u"[淘宝数据同步]可以同步淘宝店的店铺信息、商品信息、订单信息、退款信息等。",
                 u"F3060_S.bmp",
                 u"F3060_B.bmp",
                 u"5",
                 u"",
                 u"",
                 u"",
                 u"F3060",
                 u"",
                 2,
                 1,
                 1,
                 1,
                 20,
                 0,
                 u"2011-3-15",
                 u"2011-3-15",
                 u"",
                 u"2.0.0.0",
                 u"",
                 27456,
                 3017,
                 9,
                 u"2.0.0.0",
                 u""},
                {u"401",
                 u"3",
                 u"备忘录",
                 u"电子记事本，并可以设置备忘提醒。",
                 u"F3010_S.bmp",
                 u"F3010_B.bmp",
                 u"5",
                 u"",
                 u"",
                 u"",
                 u"F3010",
                 u"",
                 2,
                 1,
                 1,
                 1,
                 40,
                 0,
                 u"2011-3-15",
                 u"2011-3-15",
                 u"",
                 u"2.0.0.0",
                 u"",
                 25456,
                 2314,
                 9,
                 u"2.0.0.0",
                 u""},
                {u"404",
                 u"3",
                 u"查快递",
                 u"在线查快递，只需一个快递单号即时掌握快递进程。",
                 u"F3020_S.bmp",
                 u"F3020_B.bmp",
                 u"3",
                 ParcelPageUrl,
                 522,
                 370,
                 u"F3020",
                 u"",
                 2,
                 1,
                 1,
                 1,
                 100,
                 0,
                 u"2011-3-15",
                 u"2011-3-15",
                 u"",
                 u"2.0.0.0",
                 u"",
                 98540,
                 5741,
                 9,
                 u"2.0.0.0",
                 u""},
                {u"412",
                 u"3",
                 u"查发票",
                 u"发票真假，一查便知！",
                 u"F3100_S.bmp",
                 u"F3100_B.bmp",
                 u"3",
                 InvoicePageUrl,
                 518,
                 375,
                 u"F3100",
                 u"",
                 2,
                 1,
                 1,
                 1,
                 110,
                 0,
                 u"2011-3-15",
                 u"2011-3-15",
                 u"",
                 u"2.0.0.0",
                 u"",
                 8954,
                 5321,
                 9,
                 u"2.0.0.0",
                 u""},
                {u"423",
                 u"3",
                 u"网络备份",
                 u"金山快盘是国内领先的云存储服务提供商，为您提供数据网络备份及恢复服务，第三方、安"
                 u"全、保密，让您的数据永不丢失！",
                 u"F3180_S.png",
                 u"F3180_B.png",
                 u"5",
                 u"",
                 u"",
                 u"",
                 u"F3180",
                 u"",
                 2,
                 1,
                 1,
                 1,
                 120,
                 u"",
                 u"2011-7-11",
                 u"2011-7-11",
                 u"",
                 u"2.0.0.0",
                 u"",
                 3567,
                 2457,
                 9,
                 u"2.0.0.0",
                 u""},
                {u"414",
                 u"3",
                 u"短信群发",
                 u"群发短信，客户关怀，促销信息，联络感情，简单，方便！使用Ardnet账号发送每条8分，"
                 u"使用联通上网卡发送执行联通资费标准。",
                 u"F3120_S.bmp",
                 u"F3120_B.bmp",
                 u"5",
                 u"",
                 0,
                 0,
                 u"F3120",
                 u"",
                 2,
                 1,
                 1,
                 1,
                 130,
                 0,
                 u"2011-3-15",
                 u"2011-3-15",
                 u"",
                 u"2.0.0.0",
                 u"",
                 3254,
                 3102,
                 9,
                 u"2.0.0.0",
                 u""},
            },
        },
        {
            u"ProdCache",
            SchemaFile::Account,
            u"CREATE TABLE ProdCache ("
            u"Flag INT, "
            u"UpdateValue VARCHAR(50), "
            u"OldValue VARCHAR(50))",
            {},
            {},
            {},
        },
        {
            u"UserSelProdType",
            SchemaFile::Account,
            u"CREATE TABLE UserSelProdType ("
            u"ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
            u"TypeName VARCHAR(100) NOT NULL, "
            u"Industry VARCHAR(100) NOT NULL, "
            u"IsImport INTEGER DEFAULT 0, "
            u"CreateDate VARCHAR(30), "
            u"LastUpdateDate VARCHAR(30))",
            {},
            {},
            {},
        },
        {
            u"AdvancedBaseData",
            SchemaFile::Account,
            u"CREATE TABLE AdvancedBaseData ("
            u"ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
            u"BaseName VARCHAR(30) NOT NULL, "
            u"SearchCode VARCHAR(30), "
            u"BaseType INTEGER NOT NULL, "
            u"ParentID INTEGER DEFAULT 0, "
            u"Level INTEGER DEFAULT 0, "
            u"UserID INTEGER DEFAULT 0, "
            u"UserName VARCHAR(30) DEFAULT '', "
            u"CreateDate VARCHAR(30), "
            u"LastUpdateDate VARCHAR(30), "
            u"Remark VARCHAR(50))",
            {
                u"CREATE INDEX BaseData_INDEX ON AdvancedBaseData (BaseName, BaseType)",
            },
            u"INSERT INTO AdvancedBaseData (BaseName, SearchCode, BaseType, ParentID, Level, "
            u"UserID, UserName, CreateDate, LastUpdateDate, Remark) VALUES (?, ?, ?, ?, ?, ?, ?, "
            u"?, ?, ?)",
            {
                {u"全部类别", u"QBLB", 1, -1, 0, u"", u"", StartDate, StartDate, u""},
                {u"其他类别", u"QTLB", 1, 1, 1, u"", u"", StartDate, StartDate, u"自定义类别"},
            },
        },
        {
            u"SysPrintData",
            SchemaFile::Account,
            u"CREATE TABLE SysPrintData ("
            u"RecordNo INTEGER DEFAULT 0, "
            u"EntryNo INTEGER DEFAULT 0, "
            u"KeyWordName VARCHAR(50) DEFAULT '', "
            u"KeyWordValue VARCHAR(50) DEFAULT '', "
            u"BillType VARCHAR(30) DEFAULT '')",
            {
                u"ALTER TABLE SysPrintData ADD COLUMN KeyWordType VARCHAR(100)",
                u"CREATE INDEX SysPrintData_INDEX ON SysPrintData (KeyWordName, KeyWordValue)",
            },
            {},
            {},
        },
        {
            u"NoteCitation",
            SchemaFile::Account,
            u"CREATE TABLE NoteCitation ("
            u"FID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
            u"FNoteType VARCHAR(10) NOT NULL, "
            u"FCode VARCHAR(30) NOT NULL, "
            u"FCitationName VARCHAR(50) NOT NULL, "
            u"FInEntry INTEGER DEFAULT 0, "
            u"FIsMoney INTEGER DEFAULT 0)",
            {},
            u"INSERT INTO NoteCitation (FNoteType, FCode, FCitationName, FInEntry, FIsMoney) "
            u"VALUES (?, ?, ?, ?, ?)",
            NoteCitationSeeds(),
        },
        {
            u"NoteType",
            SchemaFile::Account,
            u"CREATE TABLE NoteType ("
            u"FID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
            u"FCode VARCHAR(10) NOT NULL, "
            u"FNoteTypeName VARCHAR(30) NOT NULL, "
            u"FNoteFileName VARCHAR(30), "
            u"FIsEdited INTEGER DEFAULT 0, "
            u"FSmallIcon VARCHAR(30), "
            u"FBigIcon VARCHAR(30), "
            u"FOrderNO INTEGER DEFAULT 0, "
            u"FPrintSetup VARCHAR(2048000), "
            u"FEntrysPerNote INTEGER DEFAULT 0, "
            u"OtherPrintSet VARCHAR(1000), "
            u"FNotePrintID INTEGER DEFAULT 0, "
            u"FInUse INTEGER DEFAULT 0, "
            u"FPrintTable VARCHAR(30), "
            u"FLeft INTEGER DEFAULT 0, "
            u"FTop INTEGER DEFAULT 0)",
            {},
            u"INSERT INTO NoteType (FCode, FNoteTypeName, FNoteFileName, FSmallIcon, FBigIcon, "
            u"FOrderNO, FInUse) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {
                {u"001", u"销售单", u"SaleBill.ndf", u"F1030_S.bmp", u"F1030_B.bmp", 1, 1},
                {u"030", u"销售统计报告", u"SaleBillRpt.ndf", u"F3330_B.bmp", u"F3330_B.bmp", 34,
                 1},
                {u"031", u"销售统计报告明细", u"SaleBillRptDetail.ndf", u"F3331_B.bmp",
                 u"F3331_B.bmp", 35, 1},
                {u"032", u"进货统计报告", u"PurBillRpt.ndf", u"F3332_B.bmp", u"F3332_B.bmp", 36, 1},
                {u"033", u"进货统计报告明细", u"PurBillRptDetail.ndf", u"F3333_B.bmp",
                 u"F3333_B.bmp", 37, 1},
                {u"002", u"进货单", u"PurBill.ndf", u"F1040_S.bmp", u"F1040_B.bmp", 3, 1},
                {u"005", u"库存统计报告", u"CostList.ndf", u"F2010_S.bmp", u"F2010_B.bmp", 20, 1},
                {u"006", u"库存统计明细", u"CostListItem.ndf", u"F2010_S.bmp", u"F2010_B.bmp", 21,
                 1},
                {u"007", u"应收欠款报告", u"RecBill.ndf", u"F2020_S.bmp", u"F2020_B.bmp", 22, 1},
                {u"008", u"应收欠款明细", u"RecItemBill.ndf", u"F2020_S.bmp", u"F2020_B.bmp", 23,
                 1},
                {u"009", u"应付欠款报告", u"PayBill.ndf", u"F2030_S.bmp", u"F2030_B.bmp", 24, 1},
                {u"010", u"应付欠款明细", u"PayItemBill.ndf", u"F2030_S.bmp", u"F2030_B.bmp", 25,
                 1},
                {u"012", u"资金流水", u"AccItemBill.ndf", u"F1010_S.bmp", u"F1010_B.bmp", 6, 1},
                {u"013", u"销售单列表", u"SaleBillList.ndf", u"F1030_S.bmp", u"F1030_B.bmp", 2, 1},
                {u"014", u"进货单列表", u"PurBillList.ndf", u"F1040_S.bmp", u"F1040_B.bmp", 4, 1},
                {u"015", u"客户利润报告", u"CustProfitBill.ndf", u"F2050_S.bmp", u"F2050_B.bmp", 28,
                 1},
                {u"016", u"货品利润报告", u"ProdProfitBill.ndf", u"F2050_S.bmp", u"F2050_B.bmp", 30,
                 1},
                {u"017", u"客户利润明细", u"CustProfitItemBill.ndf", u"F2050_S.bmp", u"F2050_B.bmp",
                 29, 1},
                {u"018", u"货品利润明细", u"ProdProfitItemBill.ndf", u"F2050_S.bmp", u"F2050_B.bmp",
                 31, 1},
                {u"019", u"收支统计报告", u"AccReportBill.ndf", u"F2040_S.bmp", u"F2010_B.bmp", 26,
                 1},
                {u"020", u"收支统计明细", u"AccReportItemBill.ndf", u"F2040_S.bmp", u"F2040_B.bmp",
                 27, 1},
                {u"021", u"货品库存", u"ProdStockBill.ndf", u"F1060_S.bmp", u"F1060_B.bmp", 7, 1},
                {u"022", u"应收欠款", u"CustListBill.ndf", u"F1070_S.bmp", u"F1070_B.bmp", 8, 1},
                {u"023", u"应付欠款", u"SupListBill.ndf", u"F1080_S.bmp", u"F1080_B.bmp", 9, 1},
                {u"024", u"结算账户", u"SettleAccount.ndf", u"F1090_S.bmp", u"F1090_B.bmp", 10, 1},
                {u"025", u"收款单", u"RecAccountBill.ndf", u"F1100_S.bmp", u"F1100_B.bmp", 11, 1},
                {u"026", u"付款单", u"PayAccountBill.ndf", u"F1110_S.bmp", u"F1110_B.bmp", 12, 1},
                {u"027", u"库存预警报告", u"StockWarning.ndf", u"F2080_S.bmp", u"F2080_B.bmp", 32,
                 1},
                {u"028", u"应收对账单", u"RecAccountChecking.ndf", u"F2060_S.bmp", u"F2060_B.bmp",
                 33, 1},
                {u"029", u"应付对账单", u"PayAccountChecking.ndf", u"F2070_S.bmp", u"F2070_B.bmp",
                 33, 1},
            },
        },
        {
            u"Companies",
            SchemaFile::Account,
            u"CREATE TABLE Companies ("
            u"CompanyID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
            u"CompanyName VARCHAR(100) NOT NULL, "
            u"CompanyCode VARCHAR(30) DEFAULT '', "
            u"SearchCode VARCHAR(30) DEFAULT '', "
            u"FullName VARCHAR(100) DEFAULT '', "
            u"CompanyType INTEGER DEFAULT 0, "
            u"Contact VARCHAR(30) DEFAULT '', "
            u"Tel VARCHAR(30) DEFAULT '', "
            u"Fax VARCHAR(30) DEFAULT '', "
            u"QQ VARCHAR(30) DEFAULT '', "
            u"Email VARCHAR(30) DEFAULT '', "
            u"Address VARCHAR(100) DEFAULT '', "
            u"PostCode VARCHAR(30) DEFAULT '', "
            u"CurAmount NUMERIC(10,2) DEFAULT 0.00, "
            u"InitAmount NUMERIC(10,2) DEFAULT 0.00, "
            u"IsSystem INTEGER DEFAULT 0, "
            u"IsBoth INTEGER DEFAULT 0, "
            u"IsDisable INTEGER DEFAULT 0, "
            u"IsDelete INTEGER DEFAULT 0, "
            u"SyncState INTEGER DEFAULT 0, "
            u"UserID INTEGER DEFAULT 0, "
            u"UserName VARCHAR(30) DEFAULT '', "
            u"CreateDate VARCHAR(30) DEFAULT '', "
            u"LastUpdateDate VARCHAR(30) DEFAULT '', "
            u"Remark VARCHAR(300) DEFAULT '', "
            u"Mobile VARCHAR(30) DEFAULT '', "
            u"ContactGroup VARCHAR(30) DEFAULT '', "
            u"IsSelect INTEGER DEFAULT 0)",
            {
                u"CREATE INDEX Companies_INDEX ON Companies (CompanyName, CompanyCode)",
                // A partner by its code (a report's look-up by code or name).
                u"CREATE INDEX companies_index_code ON Companies (CompanyCode)",
            },
            u"INSERT INTO Companies (CompanyName, CompanyCode, SearchCode, CompanyType, "
            u"ContactGroup, IsSystem, IsSelect) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {
                {u"零散供应商", u"LS001", u"LSGYS", 2, u"供应商", 1, 0},
                {u"零售客户", u"LS001", u"LSKH", 1, u"客户", 1, 0},
                {u"批发客户", u"PF001", u"PFKH", 1, u"客户", 1, 0},
            },
        },
        {
            u"SaleBills",
            SchemaFile::Account,
            u"CREATE TABLE SaleBills ("
            u"SaleID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
            u"BillCode VARCHAR(30) DEFAULT '', "
            u"BillType INTEGER DEFAULT 0, "
            u"CompanyID INTEGER DEFAULT 0, "
            u"CompanyCode VARCHAR(30) DEFAULT '', "
            u"CompanyName VARCHAR(100) DEFAULT '', "
            u"BillAmount NUMERIC(10,2) DEFAULT 0.00, "
            u"DiscountAmount NUMERIC(10,2) DEFAULT 0.00, "
            u"DiscountRate NUMERIC(10,6) DEFAULT 1.00, "
            u"GetAmount NUMERIC(10,2) DEFAULT 0.00, "
            u"OweAmount NUMERIC(10,2) DEFAULT 0.00, "
            u"SettleAcctID INTEGER DEFAULT 0, "
            u"SettleAcctName VARCHAR(100) DEFAULT '', "
            u"BillDate VARCHAR(30) DEFAULT '', "
            u"IsDelete INTEGER DEFAULT 0, "
            u"IsSystem INTEGER DEFAULT 0, "
            u"SyncState INTEGER DEFAULT 0, "
            u"UserID INTEGER DEFAULT 0, "
            u"UserName VARCHAR(30) DEFAULT '', "
            u"CreateDate VARCHAR(30) DEFAULT '', "
            u"LastUpdateDate VARCHAR(30) DEFAULT '', "
            u"Remark VARCHAR(300) DEFAULT '')",
            {
                // By date, and within a day in the bill list's order: no sort of a period's bills.
                u"CREATE INDEX SaleBills_INDEX_Date ON SaleBills (BillDate, BillCode)",
                u"CREATE INDEX SaleBills_INDEX_FULL ON SaleBills (BillCode, CompanyName, "
                u"CompanyCode)",
                // A partner's bills in a range of dates: its ledger, and its opening debt from the
                // index alone.
                u"CREATE INDEX salebills_index_company ON SaleBills (CompanyName, BillDate, "
                u"OweAmount)",
            },
            {},
            {},
        },
        {
            u"SaleBillItems",
            SchemaFile::Account,
            u"CREATE TABLE SaleBillItems ("
            u"SaleItemID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
            u"SaleID INTEGER NOT NULL, "
            u"BillCode VARCHAR(30) DEFAULT '', "
            u"ProductID INTEGER NOT NULL, "
            u"ProductCode VARCHAR(30) DEFAULT '', "
            u"ProductName VARCHAR(100) DEFAULT '', "
            u"SearchCode VARCHAR(30) DEFAULT '', "
            u"TypeID INTEGER DEFAULT 0, "
            u"TypeName VARCHAR(30) DEFAULT '', "
            u"ItemCount NUMERIC(10,4) DEFAULT 0, "
            u"UnitID INTEGER DEFAULT 0, "
            u"UnitName VARCHAR(30) DEFAULT '', "
            u"ShowUnitID INTEGER DEFAULT 0, "
            u"ShowUnitName VARCHAR(30) DEFAULT '', "
            u"Coefficient NUMERIC(10,6) DEFAULT 0, "
            u"ShowItemCount NUMERIC(10,4) DEFAULT 0, "
            u"ShowPrice NUMERIC(10,2) DEFAULT 0, "
            u"Price NUMERIC(10,4) DEFAULT 0, "
            u"Amount NUMERIC(10,2) DEFAULT 0, "
            u"IsDelete INTEGER DEFAULT 0, "
            u"SyncState INTEGER DEFAULT 0, "
            u"UserID INTEGER DEFAULT 0, "
            u"UserName VARCHAR(30) DEFAULT '', "
            u"CreateDate VARCHAR(30) DEFAULT '', "
            u"LastUpdateDate VARCHAR(30) DEFAULT '', "
            u"Remark VARCHAR(300) DEFAULT '')",
            {
                u"CREATE INDEX SaleBillItem_INDEX_ID ON SaleBillItems (SaleID)",
                u"CREATE INDEX SaleBillItem_INDEX_Code ON SaleBillItems (BillCode)",
                u"CREATE INDEX SaleBillItem_INDEX_Product ON SaleBillItems (ProductCode, "
                u"ProductName, SearchCode)",
            },
            {},
            {},
        },
        {
            u"PurBills",
            SchemaFile::Account,
            u"CREATE TABLE PurBills ("
            u"PurID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
            u"BillCode VARCHAR(30) DEFAULT '', "
            u"BillType INTEGER DEFAULT 0, "
            u"CompanyID INTEGER DEFAULT 0, "
            u"CompanyCode VARCHAR(30) DEFAULT '', "
            u"CompanyName VARCHAR(100) DEFAULT '', "
            u"BillAmount NUMERIC(10,2) DEFAULT 0.00, "
            u"DiscountAmount NUMERIC(10,2) DEFAULT 0.00, "
            u"DiscountRate NUMERIC(10,6) DEFAULT 1.00, "
            u"GetAmount NUMERIC(10,2) DEFAULT 0.00, "
            u"OweAmount NUMERIC(10,2) DEFAULT 0.00, "
            u"SettleAcctID INTEGER DEFAULT 0, "
            u"SettleAcctName VARCHAR(100) DEFAULT '', "
            u"BillDate VARCHAR(30) DEFAULT '', "
            u"IsDelete INTEGER DEFAULT 0, "
            u"IsSystem INTEGER DEFAULT 0, "
            u"SyncState INTEGER DEFAULT 0, "
            u"UserID INTEGER DEFAULT 0, "
            u"UserName VARCHAR(30) DEFAULT '', "
            u"CreateDate VARCHAR(30) DEFAULT '', "
            u"LastUpdateDate VARCHAR(30) DEFAULT '', "
            u"Remark VARCHAR(300) DEFAULT '')",
            {
                // By date, and within a day in the bill list's order: no sort of a period's bills.
                u"CREATE INDEX PurBills_Date ON PurBills (BillDate, BillCode)",
                u"CREATE INDEX PurBills_FULL ON PurBills (BillCode, CompanyName, CompanyCode)",
                // A partner's bills in a range of dates: its ledger, and its opening debt from the
                // index alone.
                u"CREATE INDEX purbills_index_company ON PurBills (CompanyName, BillDate, "
                u"OweAmount)",
            },
            {},
            {},
        },
        {
            u"PurBillItems",
            SchemaFile::Account,
            u"CREATE TABLE PurBillItems ("
            u"PurItemID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
            u"PurID INTEGER NOT NULL, "
            u"BillCode VARCHAR(30) DEFAULT '', "
            u"ProductID INTEGER NOT NULL, "
            u"ProductCode VARCHAR(30) DEFAULT '', "
            u"ProductName VARCHAR(100) DEFAULT '', "
            u"SearchCode VARCHAR(30) DEFAULT '', "
            u"TypeID INTEGER DEFAULT 0, "
            u"TypeName VARCHAR(30) DEFAULT '', "
            u"ItemCount NUMERIC(10,4) DEFAULT 0, "
            u"UnitID INTEGER DEFAULT 0, "
            u"UnitName VARCHAR(30) DEFAULT '', "
            u"ShowUnitID INTEGER DEFAULT 0, "
            u"ShowUnitName VARCHAR(30) DEFAULT '', "
            u"Coefficient NUMERIC(10,6) DEFAULT 0, "
            u"ShowItemCount NUMERIC(10,4) DEFAULT 0, "
            u"ShowPrice NUMERIC(10,2) DEFAULT 0, "
            u"Price NUMERIC(10,4) DEFAULT 0, "
            u"Amount NUMERIC(10,2) DEFAULT 0, "
            u"IsDelete INTEGER DEFAULT 0, "
            u"SyncState INTEGER DEFAULT 0, "
            u"UserID INTEGER DEFAULT 0, "
            u"UserName VARCHAR(30) DEFAULT '', "
            u"CreateDate VARCHAR(30) DEFAULT '', "
            u"LastUpdateDate VARCHAR(30) DEFAULT '', "
            u"Remark VARCHAR(300) DEFAULT '')",
            {
                u"CREATE INDEX PurBillItem_INDEX_ID ON PurBillItems (PurID)",
                u"CREATE INDEX PurBillItem_INDEX_Code ON PurBillItems (BillCode)",
                u"CREATE INDEX PurBillItem_INDEX_Product ON PurBillItems (ProductCode, "
                u"ProductName, SearchCode)",
            },
            {},
            {},
        },
        {
            u"CompPrice",
            SchemaFile::Account,
            u"CREATE TABLE CompPrice ("
            u"CompPriceID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
            u"SearchCode VARCHAR(30), "
            u"ProductID INTEGER DEFAULT 0, "
            u"ProductName VARCHAR(30), "
            u"ProductCode VARCHAR(30), "
            u"ProdSearchCode VARCHAR(30), "
            u"CompanyID INTEGER, "
            u"CompanyCode VARCHAR(30), "
            u"CompanyName VARCHAR(30), "
            u"CompSearchCode VARCHAR(30), "
            u"TypeID INTEGER, "
            u"TypeName VARCHAR(30), "
            u"UnitID INTEGER, "
            u"UnitName VARCHAR(30), "
            u"CurUnitID INTEGER, "
            u"CurUnitName VARCHAR(30), "
            u"Price NUMERIC(10,4), "
            u"UserID INTEGER, "
            u"UserName VARCHAR(30), "
            u"LastUpdateDate VARCHAR(30))",
            {
                u"CREATE INDEX CompPrice_INDEX1 ON CompPrice (ProductCode, CompanyName)",
                u"CREATE INDEX CompPrice_PIDCNAME ON CompPrice (ProductID, CompanyName)",
            },
            {},
            {},
        },
        {
            u"Account",
            SchemaFile::Account,
            u"CREATE TABLE Account ("
            u"FID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
            u"AccountID INTEGER NOT NULL, "
            u"AccountDate VARCHAR(30), "
            u"AccountCode VARCHAR(30), "
            u"CompanyID INTEGER, "
            u"CompanyCode VARCHAR(30), "
            u"CompanyName VARCHAR(100), "
            u"SettleAcctID INTEGER DEFAULT 0, "
            u"SettleAcctName VARCHAR(100) DEFAULT '', "
            u"ProjectID INTEGER, "
            u"ProjectName VARCHAR(30), "
            u"ProjectType INTEGER, "
            u"AccountType VARCHAR(30), "
            u"InAmount NUMERIC(10,2), "
            u"OutAmount NUMERIC(10,2), "
            u"AccountDesp VARCHAR(100), "
            u"IsSystem INTEGER DEFAULT 0, "
            u"IsDelete INTEGER DEFAULT 0, "
            u"SyncState INTEGER, "
            u"UserID INTEGER DEFAULT 0, "
            u"UserName VARCHAR(30) DEFAULT '', "
            u"CreateDate VARCHAR(30), "
            u"LastUpdateDate VARCHAR(30), "
            u"Remark VARCHAR(300))",
            {
                // A posting's daily total row, by a range of its date text.
                u"CREATE INDEX account_index_day ON Account (ProjectType, AccountType, "
                u"AccountDate)",
                // The rows of one entry, which a deletion reverses.
                u"CREATE INDEX account_index_id ON Account (AccountID)",
                // An entry by its number.
                u"CREATE INDEX account_index_code ON Account (AccountCode)",
                // The journal's entries of some kinds in a range of dates.
                u"CREATE INDEX account_index_type ON Account (ProjectType, AccountDate)",
                // Every entry in a range of dates (the income and expense reports).
                u"CREATE INDEX account_index_date ON Account (AccountDate)",
                // A partner's receipts or payments in a range of dates.
                u"CREATE INDEX account_index_company ON Account (CompanyName, AccountDate)",
            },
            {},
            {},
        },
        {
            // Derived from the bills and the journal above; kept by its triggers.
            debt_totals::kTable,
            SchemaFile::Account,
            debt_totals::CreateTableSql(),
            debt_totals::AfterCreateSql(),
            {},
            {},
        },
        {
            u"AccountMonth",
            SchemaFile::Account,
            u"CREATE TABLE AccountMonth ("
            u"AccountMonthID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
            u"Month VARCHAR(30) NOT NULL, "
            u"InAmount NUMERIC(10,2), "
            u"OutAmount NUMERIC(10,2), "
            u"SettleAcctID INTEGER DEFAULT 0, "
            u"SettleAcctName VARCHAR(100) DEFAULT '', "
            u"Balance NUMERIC(10,2))",
            {
                // An account's row of a month, by a range of its date text.
                u"CREATE INDEX accountmonth_index ON AccountMonth (SettleAcctName, Month)",
                // The months before a date, of every account.
                u"CREATE INDEX accountmonth_index_month ON AccountMonth (Month)",
            },
            {},
            {},
        },
        {
            u"BaseData",
            SchemaFile::Account,
            u"CREATE TABLE BaseData ("
            u"ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
            u"BaseName VARCHAR(30) NOT NULL, "
            u"SearchCode VARCHAR(30), "
            u"BaseType INTEGER NOT NULL, "
            u"UserID INTEGER DEFAULT 0, "
            u"UserName VARCHAR(30) DEFAULT '', "
            u"CreateDate VARCHAR(30), "
            u"LastUpdateDate VARCHAR(30), "
            u"Remark VARCHAR(50))",
            {},
            u"INSERT INTO BaseData (BaseName, SearchCode, BaseType, UserID, UserName, CreateDate, "
            u"LastUpdateDate, Remark) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {
                {u"其他类别", u"QTLB", 1, u"", u"", StartDate, StartDate, u""},
                {u"包", u"b", 2, u"", u"", StartDate, StartDate, u""},
                {u"本", u"b", 2, u"", u"", StartDate, StartDate, u""},
                {u"把", u"b", 2, u"", u"", StartDate, StartDate, u""},
                {u"袋", u"d", 2, u"", u"", StartDate, StartDate, u""},
                {u"个", u"g", 2, u"", u"", StartDate, StartDate, u""},
                {u"盒", u"h", 2, u"", u"", StartDate, StartDate, u""},
                {u"件", u"j", 2, u"", u"", StartDate, StartDate, u""},
                {u"块", u"k", 2, u"", u"", StartDate, StartDate, u""},
                {u"瓶", u"p", 2, u"", u"", StartDate, StartDate, u""},
                {u"双", u"s", 2, u"", u"", StartDate, StartDate, u""},
                {u"套", u"t", 2, u"", u"", StartDate, StartDate, u""},
                {u"台", u"t", 2, u"", u"", StartDate, StartDate, u""},
                {u"条", u"t", 2, u"", u"", StartDate, StartDate, u""},
                {u"只", u"z", 2, u"", u"", StartDate, StartDate, u""},
                {u"支", u"z", 2, u"", u"", StartDate, StartDate, u""},
            },
        },
        {
            u"Project",
            SchemaFile::Account,
            u"CREATE TABLE Project ("
            u"ProjectID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
            u"ProjectName VARCHAR(100) NOT NULL, "
            u"ProjectType INTEGER, "
            u"AccountType VARCHAR(30), "
            u"SearchCode VARCHAR(30), "
            u"IsDisable INTEGER DEFAULT 0, "
            u"IsDelete INTEGER DEFAULT 0, "
            u"IsSystem INTEGER DEFAULT 0, "
            u"SyncState INTEGER, "
            u"UserID INTEGER DEFAULT 0, "
            u"UserName VARCHAR(30) DEFAULT '', "
            u"CreateDate VARCHAR(30), "
            u"LastUpdateDate VARCHAR(30))",
            {
                u"CREATE UNIQUE INDEX UNIQUEName ON Project (ProjectName)",
            },
            u"INSERT INTO Project (ProjectName, ProjectType, AccountType, SearchCode, IsDisable, "
            u"IsDelete, IsSystem, SyncState, UserID, UserName, CreateDate, LastUpdateDate) VALUES "
            u"(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {
                {u"销售收入", 1, u"收入", u"yssr", 0, 0, 1, 0, u"", u"", StartDate, StartDate},
                {u"进货支出", 1, u"支出", u"jhzc", 0, 0, 1, 0, u"", u"", StartDate, StartDate},
                {u"收订金/欠款", 2, u"收入", u"sqk", 0, 0, 1, 0, u"", u"", StartDate, StartDate},
                {u"付订金/欠款", 2, u"支出", u"fqk", 0, 0, 1, 0, u"", u"", StartDate, StartDate},
                {u"经营所得", 3, u"收入", u"jysd", 0, 0, 0, 0, u"", u"", StartDate, StartDate},
                {u"投资收入", 3, u"收入", u"tzsr", 0, 0, 0, 0, u"", u"", StartDate, StartDate},
                {u"利息收入", 3, u"收入", u"lxsr", 0, 0, 0, 0, u"", u"", StartDate, StartDate},
                {u"其它收入", 3, u"收入", u"qtsr", 0, 0, 0, 0, u"", u"", StartDate, StartDate},
                {u"经营支出", 3, u"支出", u"jyzc", 0, 0, 0, 0, u"", u"", StartDate, StartDate},
                {u"办公用品", 3, u"支出", u"bgyp", 0, 0, 0, 0, u"", u"", StartDate, StartDate},
                {u"水电煤气", 3, u"支出", u"sdmq", 0, 0, 0, 0, u"", u"", StartDate, StartDate},
                {u"房租", 3, u"支出", u"fz", 0, 0, 0, 0, u"", u"", StartDate, StartDate},
                {u"物业管理", 3, u"支出", u"wygl", 0, 0, 0, 0, u"", u"", StartDate, StartDate},
                {u"员工工资", 3, u"支出", u"yggz", 0, 0, 0, 0, u"", u"", StartDate, StartDate},
                {u"利息支出", 3, u"支出", u"lxzc", 0, 0, 0, 0, u"", u"", StartDate, StartDate},
                {u"税收支出", 3, u"支出", u"sszc", 0, 0, 0, 0, u"", u"", StartDate, StartDate},
                {u"运费", 3, u"支出", u"yf", 0, 0, 0, 0, u"", u"", StartDate, StartDate},
                {u"其它支出", 3, u"支出", u"qtzc", 0, 0, 0, 0, u"", u"", StartDate, StartDate},
                {u"账户操作", 4, u"收入", u"zhcz", 0, 0, 0, 0, u"", u"", StartDate, StartDate},
                {u"客户", 4, u"", u"kh", 0, 0, 1, 0, u"", u"", StartDate, StartDate},
                {u"供应商", 5, u"", u"gys", 0, 0, 1, 0, u"", u"", StartDate, StartDate},
                {u"亲人", 6, u"", u"QR", 0, 0, 0, 0, u"", u"", StartDate, StartDate},
                {u"同事", 6, u"", u"TS", 0, 0, 0, 0, u"", u"", StartDate, StartDate},
                {u"同学", 6, u"", u"TX", 0, 0, 0, 0, u"", u"", StartDate, StartDate},
                {u"资金转账转入", 4, u"收入", u"zjzzzr", 0, 0, 1, 0, u"", u"", StartDate,
                 StartDate},
                {u"资金转账转出", 4, u"支出", u"zjzzzc", 0, 0, 1, 0, u"", u"", StartDate,
                 StartDate},
            },
        },
        {
            u"Products",
            SchemaFile::Account,
            u"CREATE TABLE Products ("
            u"ProductID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
            u"ServerID INTEGER, "
            u"ProductName VARCHAR(100), "
            u"ProductCode VARCHAR(30), "
            u"Spec VARCHAR(100), "
            u"SearchCode VARCHAR(30), "
            u"UnitID INTEGER, "
            u"UnitName VARCHAR(30), "
            u"TypeID INTEGER, "
            u"TypeName VARCHAR(30), "
            u"InPrice NUMERIC(10,4) DEFAULT 0, "
            u"OutPrice NUMERIC(10,4) DEFAULT 0, "
            u"Price NUMERIC(10,4) DEFAULT 0, "
            u"WholesalePrice NUMERIC(10,4) DEFAULT 0, "
            u"NetPrice NUMERIC(10,4) DEFAULT 0, "
            u"InitStock NUMERIC(10,4), "
            u"InitAmount NUMERIC(10,2), "
            u"CurStock NUMERIC(10,4), "
            u"IsLocal INTEGER DEFAULT 1, "
            u"IsDisable INTEGER DEFAULT 0, "
            u"IsDelete INTEGER DEFAULT 0, "
            u"SyncState INTEGER, "
            u"UserID INTEGER DEFAULT 0, "
            u"UserName VARCHAR(30) DEFAULT '', "
            u"CreateDate VARCHAR(30), "
            u"LastUpdateDate VARCHAR(30), "
            u"Remark VARCHAR(300), "
            u"SecUnitID INTEGER DEFAULT 0, "
            u"SecUnitName VARCHAR(30), "
            u"Coefficient NUMERIC(10,6))",
            {
                u"CREATE INDEX Products_ISDELDIS ON Products (IsLocal, IsDisable, IsDelete)",
                u"CREATE INDEX Products_PCode ON Products (ProductCode)",
                u"CREATE INDEX Products_PName ON Products (ProductName)",
                u"CREATE INDEX Products_SearchCode ON Products (SearchCode)",
            },
            {},
            {},
        },
        {
            u"OnlineProducts",
            SchemaFile::Account,
            u"CREATE TABLE OnlineProducts ("
            u"ProductID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
            u"ProductName VARCHAR(100), "
            u"ProductCode VARCHAR(100), "
            u"SearchCode VARCHAR(100), "
            u"UnitID INTEGER, "
            u"UnitName VARCHAR(30), "
            u"TypeID INTEGER, "
            u"TypeName VARCHAR(30), "
            u"Spec VARCHAR(30), "
            u"NetPrice NUMERIC(10,4) DEFAULT 0, "
            u"IsDisable INTEGER DEFAULT 0, "
            u"IsDelete INTEGER DEFAULT 0, "
            u"Remark VARCHAR(300))",
            {
                u"CREATE INDEX OnlineProducts_Index ON OnlineProducts (ProductName, ProductCode, "
                u"SearchCode)",
                u"CREATE INDEX OnlineProducts_ISDELDIS ON OnlineProducts (IsDisable, IsDelete)",
            },
            u"INSERT INTO OnlineProducts (ProductName, ProductCode, SearchCode, UnitName, "
            u"TypeName, Spec, Remark) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {
                {u"T60", u"T60", u"T60", u"台", u"电子", u"2kg", u""},
            },
        },
        {
            u"Stocks",
            SchemaFile::Account,
            u"CREATE TABLE Stocks ("
            u"StockID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
            u"SortID INTEGER, "
            u"WarehouseID INTEGER, "
            u"WarehouseName VARCHAR(100), "
            u"WarehouseCode VARCHAR(30), "
            u"BillType VARCHAR(30), "
            u"BillDate VARCHAR(30), "
            u"BillCode VARCHAR(30), "
            u"BillItemID INTEGER, "
            u"ProductID INTEGER, "
            u"ProductName VARCHAR(100), "
            u"ProductCode VARCHAR(30), "
            u"SearchCode VARCHAR(30), "
            u"CompanyID INTEGER, "
            u"CompanyCode VARCHAR(30), "
            u"CompanyName VARCHAR(30), "
            u"CompanySearchCode VARCHAR(30), "
            u"TypeID INTEGER, "
            u"TypeName VARCHAR(30), "
            u"UnitID INTEGER, "
            u"UnitName VARCHAR(30), "
            u"InCount NUMERIC(10,4) DEFAULT 0, "
            u"InPrice NUMERIC(10,4) DEFAULT 0, "
            u"InAmount NUMERIC(10,2) DEFAULT 0, "
            u"OutCount NUMERIC(10,4) DEFAULT 0, "
            u"SalePrice NUMERIC(10,4) DEFAULT 0, "
            u"SaleAmount NUMERIC(10,4) DEFAULT 0, "
            u"OutPrice NUMERIC(10,4) DEFAULT 0, "
            u"OutAmount NUMERIC(10,2) DEFAULT 0, "
            u"LastCount NUMERIC(10,4) DEFAULT 0, "
            u"LastPrice NUMERIC(10,4) DEFAULT 0, "
            u"LastAmount NUMERIC(10,2) DEFAULT 0, "
            u"IsSystem INTEGER DEFAULT 0, "
            u"IsVirtual INTEGER DEFAULT 0, "
            u"IsCale INTEGER DEFAULT 0, "
            u"IsCale2 INTEGER DEFAULT 0, "
            u"SyncState INTEGER, "
            u"UserID INTEGER DEFAULT 0, "
            u"UserName VARCHAR(30) DEFAULT '', "
            u"CreateDate VARCHAR(30), "
            u"LastUpdateDate VARCHAR(30))",
            {
                u"CREATE INDEX stocks_index ON Stocks (ProductID, BillDate, SortID)",
                u"CREATE INDEX stocks_index_product ON Stocks (ProductID)",
                // The costing's questions: which products and rows are uncalculated
                // (IsCale), and whether anything is new since the last run (IsCale2).
                u"CREATE INDEX stocks_index_cale ON Stocks (IsCale, ProductID)",
                u"CREATE INDEX stocks_index_cale2 ON Stocks (IsCale2)",
                // The ledger of a product by name (rows before a date).
                u"CREATE INDEX stocks_index_name ON Stocks (ProductName, BillDate)",
                // A product's rows by number with their dates: the last one before a date, the
                // ones before a row.
                u"CREATE INDEX stocks_index_sort ON Stocks (ProductID, SortID, BillDate)",
                // A bill's rows, which its deletion removes.
                u"CREATE INDEX stocks_index_code ON Stocks (BillCode, BillType)",
                // The rows of one kind in a range of dates (the sales of a period).
                u"CREATE INDEX stocks_index_type ON Stocks (BillType, BillDate)",
            },
            {},
            {},
        },
        {
            // Derived from the ledger above; kept by its triggers.
            stock_names::kTable,
            SchemaFile::Account,
            stock_names::CreateTableSql(),
            stock_names::AfterCreateSql(),
            {},
            {},
        },
        {
            // The products whose numbered rows may not follow their dates; kept by its
            // triggers.
            stock_sort_breaks::kTable,
            SchemaFile::Account,
            stock_sort_breaks::CreateTableSql(),
            stock_sort_breaks::AfterCreateSql(),
            {},
            {},
        },
        {
            u"BillCode",
            SchemaFile::Account,
            u"CREATE TABLE BillCode ("
            u"BillType VARCHAR(30), "
            u"PreCode VARCHAR(30), "
            u"YearMonth VARCHAR(30), "
            u"LastNO INTEGER DEFAULT 0)",
            {},
            u"INSERT INTO BillCode (BillType, PreCode, YearMonth, LastNO) VALUES (?, ?, ?, ?)",
            {
                {u"XSD", u"XSD", u"201004", 0},
                {u"JHD", u"JHD", u"201004", 0},
                {u"SKD", u"SKD", u"201004", 0},
                {u"FKD", u"FKD", u"201004", 0},
                {u"SZD", u"SZD", u"201004", 0},
                {u"ZKD", u"ZKD", u"201004", 0},
            },
        },
        {
            u"User",
            SchemaFile::Account,
            u"CREATE TABLE User ("
            u"ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
            u"UserName VARCHAR(30), "
            u"Password VARCHAR(100), "
            u"Sex VARCHAR(30), "
            u"Birthday VARCHAR(30), "
            u"Tel VARCHAR(100), "
            u"Email VARCHAR(30), "
            u"IsRemPwd INTEGER DEFAULT 0, "
            u"Emotion VARCHAR(100), "
            u"HeadPic VARCHAR(255), "
            u"IsDisable INTEGER DEFAULT 0, "
            u"IsDelete INTEGER DEFAULT 0, "
            u"IsAdmin INTEGER DEFAULT 0, "
            u"CreateDate VARCHAR(30), "
            u"LastUpdateDate VARCHAR(30))",
            {},
            u"INSERT INTO User (UserName, Password, Sex, Birthday, Tel, Email, IsRemPwd, Emotion, "
            u"HeadPic, IsDisable, IsDelete, IsAdmin, CreateDate, LastUpdateDate) VALUES (?, ?, ?, "
            u"?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {
                {u"老板", u"", u"男", u"", u"", u"", 1, u"", u"", 0, 0, 1, u"2010-06-07",
                 u"2010-06-07"},
                {u"营业员", u"", u"男", u"", u"", u"", 0, u"", u"", 0, 0, 0, u"2010-06-07",
                 u"2010-06-07"},
            },
        },
        {
            u"Resource",
            SchemaFile::Account,
            u"CREATE TABLE Resource ("
            u"ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
            u"ResCode VARCHAR(30) NOT NULL, "
            u"ResName VARCHAR(30) NOT NULL, "
            u"ParentResCode VARCHAR(30) NOT NULL, "
            u"Level INTEGER DEFAULT 0, "
            u"OrderID INTEGER DEFAULT 0, "
            u"IsLeaf INTEGER DEFAULT 0, "
            u"Remark VARCHAR(50))",
            {},
            u"INSERT INTO Resource (ResCode, ResName, ParentResCode, Level, OrderID, IsLeaf, "
            u"Remark) VALUES (?, ?, ?, ?, ?, ?, ?)",
            ResourceSeeds(),
        },
        {
            u"UserResource",
            SchemaFile::Account,
            u"CREATE TABLE UserResource ("
            u"UserName VARCHAR(30) NOT NULL, "
            u"ResCode VARCHAR(30) NOT NULL)",
            {},
            u"INSERT INTO UserResource (UserName, ResCode) VALUES (?, ?)",
            {
                {u"2", u"0300"},
                {u"2", u"0301"},
                {u"2", u"0302"},
                {u"2", u"0303"},
                {u"2", u"0304"},
                {u"2", u"0305"},
                {u"2", u"0306"},
                {u"2", u"1000"},
                {u"2", u"1001"},
                {u"2", u"1006"},
                {u"2", u"1007"},
                {u"2", u"1008"},
                {u"2", u"1100"},
                {u"2", u"1101"},
                {u"2", u"1200"},
                {u"2", u"1201"},
                {u"2", u"1500"},
                {u"2", u"0200"},
            },
        },
        {
            u"OnlineUser",
            SchemaFile::Account,
            u"CREATE TABLE OnlineUser ("
            u"UserName VARCHAR(30) NOT NULL PRIMARY KEY, "
            u"Password VARCHAR(100), "
            u"UserNumber VARCHAR(30), "
            u"CompanyName VARCHAR(100), "
            u"Address VARCHAR(100), "
            u"PostCode VARCHAR(30), "
            u"Contactor VARCHAR(30), "
            u"Mobile VARCHAR(30), "
            u"Tel VARCHAR(30), "
            u"Fax VARCHAR(30), "
            u"Email VARCHAR(100), "
            u"LocUserID INTEGER DEFAULT 1, "
            u"LocUserName VARCHAR(30), "
            u"IsDisable INTEGER DEFAULT 0, "
            u"IsDelete INTEGER DEFAULT 0, "
            u"CreateDate VARCHAR(30), "
            u"LastUpdateDate VARCHAR(30))",
            {},
            {},
            {},
        },
        {
            u"SearchHistory",
            SchemaFile::Account,
            u"CREATE TABLE SearchHistory ("
            u"Keyword VARCHAR(30) NOT NULL PRIMARY KEY, "
            u"Hits INTEGER DEFAULT 1)",
            {},
            {},
            {},
        },
        {
            u"SystemInfo",
            SchemaFile::Account,
            u"CREATE TABLE SystemInfo ("
            u"Industry VARCHAR(30), "
            u"CompanyName VARCHAR(100), "
            u"OperMode VARCHAR(30), "
            u"Area VARCHAR(100), "
            u"Age VARCHAR(30), "
            u"Degree VARCHAR(30), "
            u"Sex VARCHAR(30), "
            u"IsIncludeNet INTEGER DEFAULT 0, "
            u"TotalHour NUMERIC(20,4) DEFAULT 0, "
            u"Version VARCHAR(30) DEFAULT '1.0.0.1', "
            u"StoreAddress VARCHAR(100), "
            u"Contact VARCHAR(100), "
            u"WebSite VARCHAR(100), "
            u"Email VARCHAR(100), "
            u"SafeEmail VARCHAR(100), "
            u"Field1 VARCHAR(100), "
            u"Field2 VARCHAR(100), "
            u"Field3 VARCHAR(100), "
            u"Field4 VARCHAR(100), "
            u"Field5 VARCHAR(100), "
            u"Field6 VARCHAR(100), "
            u"Field7 VARCHAR(100), "
            u"SysGUID VARCHAR(100), "
            u"CreateDate VARCHAR(30), "
            u"LastUpdateDate VARCHAR(30))",
            {},
            u"INSERT INTO SystemInfo VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            u"?, ?, ?, ?, ?, ?, ?)",
            {
                {u"", u"", u"", u"广东", u"30-40", u"中等教育", u"男", 1,   0,   ProgramVersion,
                 u"", u"", u"", u"",     u"",      u"",         u"",   u"", u"", u"",
                 u"", u"", u"", Now,     Now},
            },
        },
        {
            u"SysPrintTestData",
            SchemaFile::Account,
            u"CREATE TABLE SysPrintTestData ("
            u"RecordNo INTEGER DEFAULT 0, "
            u"EntryNo INTEGER DEFAULT 0, "
            u"KeyWordName VARCHAR(50) DEFAULT '', "
            u"KeyWordValue VARCHAR(50) DEFAULT '', "
            u"BillType VARCHAR(30) DEFAULT '', "
            u"KeyWordType VARCHAR(100))",
            {
                u"CREATE INDEX SysPrintTestData_INDEX ON SysPrintTestData (KeyWordName, "
                u"KeyWordValue)",
            },
            u"INSERT INTO SysPrintTestData (EntryNo, KeyWordName, KeyWordValue, BillType, "
            u"KeyWordType) VALUES (?, ?, ?, ?, ?)",
            SysPrintTestDataSeeds(),
        },
        {
            u"Warehouse",
            SchemaFile::Account,
            u"CREATE TABLE Warehouse ("
            u"WarehouseID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
            u"WarehouseName VARCHAR(100), "
            u"WarehouseCode VARCHAR(30), "
            u"SearchCode VARCHAR(30), "
            u"WarehouseType INTEGER, "
            u"IsSystem INTEGER DEFAULT 0, "
            u"IsDisable INTEGER DEFAULT 0, "
            u"IsDelete INTEGER DEFAULT 0, "
            u"SyncState INTEGER, "
            u"UserID INTEGER DEFAULT 0, "
            u"UserName VARCHAR(30) DEFAULT '', "
            u"CreateDate VARCHAR(30), "
            u"LastUpdateDate VARCHAR(30), "
            u"Remark VARCHAR(300))",
            {
                u"CREATE INDEX Warehouse_INDEX ON Warehouse (WarehouseName, SearchCode)",
            },
            u"INSERT INTO Warehouse (WarehouseName, WarehouseCode, SearchCode, WarehouseType, "
            u"IsSystem, Remark) VALUES (?, ?, ?, ?, ?, ?)",
            {
                {u"默认仓库", u"W001", u"W001", 1, 1, u""},
            },
        },
        {
            u"ProductStock",
            SchemaFile::Account,
            u"CREATE TABLE ProductStock ("
            u"ProductID INTEGER NOT NULL, "
            u"ProductName VARCHAR(100) NOT NULL, "
            u"ProductCode VARCHAR(30), "
            u"SearchCode VARCHAR(30), "
            u"WarehouseID INTEGER NOT NULL, "
            u"WarehouseName VARCHAR(100) NOT NULL, "
            u"WarehouseCode VARCHAR(30), "
            u"UnitID INTEGER NOT NULL, "
            u"UnitName VARCHAR(30) NOT NULL, "
            u"InitStock NUMERIC(10,4), "
            u"InitAmount NUMERIC(10,2), "
            u"CurStock NUMERIC(10,4), "
            u"HighLimit NUMERIC(10,4), "
            u"LowLimit NUMERIC(10,4), "
            u"IsSystem INTEGER DEFAULT 0, "
            u"UserID INTEGER DEFAULT 0, "
            u"UserName VARCHAR(30) DEFAULT '', "
            u"CreateDate VARCHAR(30))",
            {
                u"CREATE INDEX ProductStock_INDEX ON ProductStock (WarehouseName, ProductName)",
                // The postings move a warehouse's stock of a product by their ids.
                u"CREATE INDEX productstock_index_id ON ProductStock (ProductID, WarehouseID)",
            },
            {},
            {},
        },
        {
            u"SettleAcct",
            SchemaFile::Account,
            u"CREATE TABLE SettleAcct ("
            u"SettleAcctID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
            u"SettleAcctName VARCHAR(100), "
            u"SearchCode VARCHAR(30), "
            u"BankName VARCHAR(100), "
            u"BankNo VARCHAR(100), "
            u"SettleAcctType INTEGER, "
            u"InitAmount NUMERIC(10,2), "
            u"CurAmount NUMERIC(10,2), "
            u"IsSystem INTEGER DEFAULT 0, "
            u"IsDisable INTEGER DEFAULT 0, "
            u"IsDelete INTEGER DEFAULT 0, "
            u"SyncState INTEGER, "
            u"UserID INTEGER DEFAULT 0, "
            u"UserName VARCHAR(30) DEFAULT '', "
            u"CreateDate VARCHAR(30), "
            u"LastUpdateDate VARCHAR(30), "
            u"Remark VARCHAR(300))",
            {
                u"CREATE INDEX SettleAcct_INDEX ON SettleAcct (SettleAcctName, SearchCode)",
            },
            u"INSERT INTO SettleAcct (SettleAcctName, SearchCode, BankName, BankNo, "
            u"SettleAcctType, InitAmount, CurAmount, IsSystem, Remark) VALUES (?, ?, ?, ?, ?, ?, "
            u"?, ?, ?)",
            {
                {u"现金", u"XJ", u"", u"", 1, 0, 0, 1, u""},
            },
        },
        {
            u"UserResourceNew",
            SchemaFile::Account,
            u"CREATE TABLE UserResourceNew ("
            u"UserName VARCHAR(30) NOT NULL, "
            u"ResCode TEXT NOT NULL)",
            {},
            {},
            {},
        },
    };
}

} // namespace

// The single way to the table list for code outside this file. Callers share one constant object
// and get no copy, so what depends on a particular account set must come from the SeedContext and
// not be written into the list. A call made once main is running also finds the marker constants
// above already constructed, which BuildSchema copies into the rows.
const std::vector<SchemaTable>& AccountSetSchema() {
    // Built at the first call and kept for the rest of the program, so the large nested list is
    // assembled only once. The language guarantees that concurrent first calls wait for one
    // construction; should it throw, the next call starts it again.
    static const std::vector<SchemaTable> schema = BuildSchema();
    // The reference stays valid until the static objects are destroyed at program exit, so callers
    // may hold on to it or to a table inside it.
    return schema;
}

// Gives the text of a seed value for one account set. The context is read at each call and nothing
// is cached, so the same row can yield different dates or addresses for two account sets created
// in one run. Context fields are returned as they are, without a check: a field the caller left
// empty ends up as empty text in the row.
CString SeedValueText(const SeedValue& value, const SeedContext& context) {
    // There is no default branch, so a compiler that warns about unhandled enumerators points here
    // when a new kind is added. A new kind needs its case here and, unless an existing field
    // serves, one in SeedContext.
    switch (value.kind) {
    case SeedValue::Kind::Text:
        // Literal text passes through unchanged, including the empty text that many rows use for a
        // column with no starting value. The context plays no part.
        return value.text;
    case SeedValue::Kind::Integer:
        // Numbers have no text here. The caller has to look at the kind first and take the number
        // from the value itself, because this result cannot be told apart from that of an empty
        // literal.
        return CString();
    case SeedValue::Kind::StartDate:
        // One value for all rows with this marker: a BaseData row gets the same text in CreateDate
        // as in LastUpdateDate, provided the caller uses one context for the whole run.
        return context.startDate;
    case SeedValue::Kind::Now:
        // Taken from the context and not from the clock, so the two dates of the SystemInfo row
        // agree however long the seeding takes.
        return context.now;
    case SeedValue::Kind::ProgramVersion:
        return context.programVersion;
    case SeedValue::Kind::PrintTestShopName:
        // The one kind that is composed and not just looked up: the fixed suffix marks the name as
        // print test data. A shop name of "Shop1" gives "Shop1(打印测试数据)", and an empty one leaves
        // the suffix alone. None of the marker constants in this file has this kind.
        return context.shopName + u"(打印测试数据)";
    case SeedValue::Kind::ParcelPageUrl:
        // Used for FuncURL of the F3020 row; an empty address in the context would leave that row
        // like those that have no page.
        return context.parcelPageUrl;
    case SeedValue::Kind::InvoicePageUrl:
        // Used for FuncURL of the F3100 row, independently of the parcel page, so either address
        // can be changed alone.
        return context.invoicePageUrl;
    }
    // Reached only if kind holds a value outside the cases above. It gives the function a defined
    // result on that path too, since running off the end of a function that returns a value is
    // undefined behaviour.
    return CString();
}
