// CNetDataBLL: the shop record, the sender address and the pending orders.

#include "NetDataBLL.h"

#include "SQLiteTransaction.h"
#include "ServiceSupport.h"
#include "SysBLL.h"

namespace {

constexpr const char16_t* kWaitSend = u"WAIT_SELLER_SEND_GOODS";

// Binds texts[0..count) to parameters first..first+count-1.
void BindTexts(CppSQLite3Statement& statement, int first, const CString* texts, int count) {
    for (int i = 0; i < count; ++i) {
        statement.bind(first + i, texts[i]);
    }
}

} // namespace

int CNetDataBLL::UpdateTBShopInfoData(CppSQLite3DB& db, const ShopInfoRow& row, CString& strError) {
    if (row[0].IsEmpty()) {
        strError = u"数据内容为空！";
        return -1;
    }
    CString sql;
    try {
        // The old record goes only together with the new one coming in.
        CSQLiteTransaction transaction(db);
        sql = u" DELETE FROM net_tbshop;";
        db.execDML(sql);
        sql = u"insert into net_tbshop (sid, cid, nick, title, [desc], bulletin, country, state, "
              u"city, district, address, zip, pic_path, created, modified) values (?, ?, ?, ?, "
              u"?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
        CppSQLite3Statement insert = db.compileStatement(sql);
        BindTexts(insert, 1, row, 15);
        insert.execDML();
        sql = u"SELECT COUNT(*)  FROM  net_tbaddress;";
        if (db.execScalar(sql) < 1) {
            sql = u"insert into net_tbaddress (sender_state, sender_city, sender_district, "
                  u"sender_address, sender_zip, lastupdate) values (?, ?, ?, ?, ?, ?)";
            db.execDML(sql, row[7], row[8], row[9], row[10], row[11], CSysBLL().GetTimeNowLong());
        }
        transaction.commit();
    } catch (const CppSQLite3Exception& e) {
        strError.Format(u"Err: UpdateTBShopInfoData()\r\n%s;\r\nsql=%s", e.errorMessage(), sql);
        WriteLogLine(strError);
        return -1;
    }
    strError.Empty();
    return 0;
}

int CNetDataBLL::UpdataTBShopInfoData(CppSQLite3DB& db, CString strShopName,
                                      CString strShopAddress) {
    CSysBLL::GetSafeString(strShopName);
    CSysBLL::GetSafeString(strShopAddress);
    try {
        db.execDML(u"update SystemInfo set CompanyName=?, StoreAddress=?", strShopName,
                   strShopAddress);
    } catch (const CppSQLite3Exception&) {
        // The caller shows the failure; this store logs nothing.
        return -1;
    }
    return 0;
}

CppSQLite3Query CNetDataBLL::GetSenderAddr(CppSQLite3DB& db) {
    try {
        return db.execQuery(u"select * from net_tbaddress limit 1");
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"GetSenderAddr 异常：%s", e.errorMessage());
        return CppSQLite3Query();
    }
}

CppSQLite3Query CNetDataBLL::GetSellerInfo(CppSQLite3DB& db, CString /*strIgnored*/,
                                           CString& strError) {
    try {
        return db.execQuery(u"Select *from net_tbaddress");
    } catch (const CppSQLite3Exception& e) {
        strError.Format(u"GetSellerInfo,%s", e.errorMessage());
        return CppSQLite3Query();
    }
}

void CNetDataBLL::UpdateSenderAddr(CppSQLite3DB& db, CString strName, CString strMobile,
                                   CString strZip, CString strState, CString strCity,
                                   CString strDistrict, CString strAddress) {
    try {
        if (db.execScalar(u"SELECT COUNT(*)  FROM  net_tbaddress;") > 0) {
            db.execDML(u"update net_tbaddress set sender_name=?, sender_mobile=?, sender_zip=?, "
                       u"sender_state=?, sender_city=?, sender_district=?, sender_address=?",
                       strName, strMobile, strZip, strState, strCity, strDistrict, strAddress);
        } else {
            db.execDML(u"insert into net_tbaddress (sender_name, sender_mobile, sender_zip, "
                       u"sender_state, sender_city, sender_district, sender_address, "
                       u"lastupdate) values (?, ?, ?, ?, ?, ?, ?, ?)",
                       strName, strMobile, strZip, strState, strCity, strDistrict, strAddress,
                       CSysBLL().GetTimeNowLong());
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"UpdateSenderAddr 异常：%s", e.errorMessage());
    }
}

int CNetDataBLL::SaveOrderBill(CppSQLite3DB& db, const OrderHeaderRow& header,
                               const OrderLineRow* lines, int iLineCount, CString& strError) {
    const CString strNow = CSysBLL().LongCTime2CString(CTime::GetCurrentTime());
    CString sql;
    try {
        CSQLiteTransaction transaction(db);
        sql = u"insert into net_tbbillmain (buyer_memo, consign_time, receiver_zip, "
              u"buyer_message, receiver_address, buyer_rate, receiver_phone, title, alipay_no, "
              u"created, total_fee, tid, receiver_state, seller_nick, payment, status, "
              u"receiver_city, pay_time, post_fee, receiver_mobile, receiver_name, buyer_nick, "
              u"receiver_district, seller_rate, creatdatetime, local_status) values (?, ?, ?, "
              u"?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0')";
        CppSQLite3Statement insertHeader = db.compileStatement(sql);
        BindTexts(insertHeader, 1, header, 24);
        insertHeader.bind(25, strNow);
        int iChanged = insertHeader.execDML();
        sql = u"insert into net_tbbillitem (num, title, price, payment, status, oid, total_fee, "
              u"num_iid, sku_properties_name, sku_id, cid, tid, outer_id, local_prodid) values "
              u"(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '')";
        for (int i = 0; i < iLineCount; ++i) {
            CppSQLite3Statement insertLine = db.compileStatement(sql);
            BindTexts(insertLine, 1, lines[i], 13);
            iChanged = insertLine.execDML();
        }
        transaction.commit();
        return iChanged;
    } catch (const CppSQLite3Exception& e) {
        strError.Format(u"SaveOrderBill(),%s,%s", e.errorMessage(), sql);
        WriteLogLine(strError);
        return -1;
    }
}

CppSQLite3Query CNetDataBLL::GetOrderBillsData(CppSQLite3DB& db, CString strSellerNick,
                                               CString strKey, CString /*strIgnored1*/,
                                               CString /*strIgnored2*/, long& lTotal,
                                               CString& strError) {
    CString from = u" from net_tbbillitem i left join net_tbbillmain m on i.tid=m.tid where "
                   u"m.local_status<>'1' and i.status=? and m.seller_nick=?";
    const bool bKey = !strKey.IsEmpty();
    if (bKey) {
        from += u" and (m.buyer_nick like '%' || ? || '%' or i.title like '%' || ? || '%')";
    }
    CString sql;
    try {
        sql = u"select count(*)" + from;
        CppSQLite3Statement count = db.compileStatement(sql);
        count.bindAll(kWaitSend, strSellerNick);
        if (bKey) {
            count.bind(3, strKey);
            count.bind(4, strKey);
        }
        lTotal = count.execScalar();
        sql = u"select i.oid, i.num_iid, i.title as ProdName, i.price as ProdPrice, i.num as "
              u"ProdCount, i.total_fee as ProdAmount, i.payment as ProdPayment, i.sku_id, "
              u"i.sku_properties_name, m.*" +
              from;
        CppSQLite3Statement query = db.compileStatement(sql);
        query.bindAll(kWaitSend, strSellerNick);
        if (bKey) {
            query.bind(3, strKey);
            query.bind(4, strKey);
        }
        return query.execQuery();
    } catch (const CppSQLite3Exception& e) {
        strError.Format(u"GetOrderBillsData,%s,sql=%s", e.errorMessage(), sql);
        WriteLogLine(strError);
        return CppSQLite3Query();
    }
}

CppSQLite3Query CNetDataBLL::GetOrderBillByID(CppSQLite3DB& db, CString strTid, CString& strError) {
    try {
        return db.execQuery(u"select * from net_tbbillmain where tid=? and local_status<>'1'",
                            strTid);
    } catch (const CppSQLite3Exception& e) {
        strError.Format(u"GetOrderBillByID,%s", e.errorMessage());
        return CppSQLite3Query();
    }
}

bool CNetDataBLL::IsOrderConverted(CppSQLite3DB& db, CString strTid, CString& strBillCode,
                                   CString& strError) {
    strBillCode.Empty();
    try {
        CppSQLite3Query query =
            db.execQuery(u"select local_billcode from net_tbbillmain where tid=? and "
                         u"local_status='1' limit 1",
                         strTid);
        if (query.eof()) {
            return false;
        }
        strBillCode = query.getStringField(0);
        return true;
    } catch (const CppSQLite3Exception& e) {
        strError.Format(u"IsOrderConverted,%s", e.errorMessage());
        WriteLogLine(strError);
        return false;
    }
}

CppSQLite3Query CNetDataBLL::GetOrderBillItemByID(CppSQLite3DB& db, CString strTid, long& lCount,
                                                  CString& strError) {
    try {
        lCount = db.execScalar(u"select count(*) from net_tbbillitem where tid=? and status=?",
                               strTid, kWaitSend);
        return db.execQuery(u"select * from net_tbbillitem where tid=? and status=?", strTid,
                            kWaitSend);
    } catch (const CppSQLite3Exception& e) {
        strError.Format(u"GetOrderBillItemByID,%s", e.errorMessage());
        return CppSQLite3Query();
    }
}

CppSQLite3Query CNetDataBLL::GetLastDT(CppSQLite3DB& db) {
    try {
        return db.execQuery(
            u"select creatdatetime from net_tbbillmain order by creatdatetime desc limit 1");
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"GetLastDT 异常：%s", e.errorMessage());
        return CppSQLite3Query();
    }
}

int CNetDataBLL::UpdateReceiverAddr(CppSQLite3DB& db, CString strName, CString strMobile,
                                    CString strZip, CString strState, CString strCity,
                                    CString strDistrict, CString strAddress, CString strCompanyCode,
                                    CString strCompanyName, CString strOuterID, CString strTid,
                                    CString& strError) {
    try {
        return db.execDML(u"update net_tbbillmain set receiver_name=?, receiver_mobile=?, "
                          u"receiver_zip=?, receiver_state=?, receiver_city=?, "
                          u"receiver_district=?, receiver_address=?, companycode=?, "
                          u"companyname=?, outerid=? where tid=?",
                          strName, strMobile, strZip, strState, strCity, strDistrict, strAddress,
                          strCompanyCode, strCompanyName, strOuterID, strTid);
    } catch (const CppSQLite3Exception& e) {
        strError.Format(u"UpdateReceiverAddr 异常：%s", e.errorMessage());
        WriteLogLine(strError);
        return -1;
    }
}

int CNetDataBLL::DeleteOrderBill(CppSQLite3DB& db) {
    CString sql;
    try {
        CSQLiteTransaction transaction(db);
        sql = u"delete from [net_tbbillitem] where tid in (select tid from [net_tbbillmain] "
              u"where local_status <> '1');";
        db.execDML(sql);
        sql = u"delete from [net_tbbillmain] where local_status <> '1';";
        db.execDML(sql);
        transaction.commit();
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"DeleteOrderBill(),%s,%s", e.errorMessage(), sql);
        return -1;
    }
    return 0;
}
