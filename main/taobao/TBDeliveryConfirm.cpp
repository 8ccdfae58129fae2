// CTBDeliveryDlg: the logistics companies, the confirmation with its checks and its two
// bridge requests, and the sales bill of the delivered order.

#include "TBDeliveryDlg.h"

#include "MsgBoxDlg.h"
#include "NetDataBLL.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "QtText.h"
#include "SkinBtn.h"
#include "SkinComboBox.h"
#include "SkinEdit.h"
#include "SuperLog.h"
#include "SysBLL.h"
#include "TBBridge.h"
#include "TBJsonText.h"
#include "TBPageRequest.h"
#include "TBSaleBill.h"
#include "TBSyncDlg.h"
#include "Util.h"

#include <QApplication>
#include <QGuiApplication>

#include <exception>
#include <memory>
#include <vector>

namespace {

const char16_t* const kProduct = u"Lumaro";
const char16_t* const kDongguan = u"东莞市";
const char16_t* const kVirtual = u"virtual";

class CWaitCursor {
public:
    CWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

void Log(CString text) {
    CSuperLog::WriteLog(text, enLogLevelInfo, true);
}

// The bridge's error text: subMsg, else message.
CString ErrorText(const Json::Value& error) {
    const CString text = TBJsonText(error, "subMsg");
    return text.IsEmpty() ? TBJsonText(error, "message") : text;
}

} // namespace

bool CTBDeliveryDlg::CheckSession(const CString& text, int buttonSet) {
    if (m_hub->HasSession()) {
        return true;
    }
    if (ShowMsgBox(kProduct, text, MSGBOX_ICON_SUCCESS, buttonSet, this) == MSGBOX_RESULT_OK) {
        m_hub->ShowLogin(1);
        reject();
    }
    return false;
}

void CTBDeliveryDlg::RefreshCompanies(bool replace) {
    if (m_hub == nullptr) {
        return;
    }
    if (!CheckSession(u"很抱歉，由于您很长时间没有操作，需要重新登录!", MSGBOX_BUTTONS_OK)) {
        return;
    }
    CWaitCursor wait;
    DownloadCompanies(replace);
}

void CTBDeliveryDlg::OnRefreshCompanies() {
    RefreshCompanies(true);
    if (!m_bClosing) {
        LoadCompanyList();
    }
}

void CTBDeliveryDlg::DownloadCompanies(bool replace) {
    const CString reply = TBGet(TBRequestUrl(TBOperation::Logistics, m_hub->Account(), {}), this);
    const Json::Value root = CUtil::ParseJsonData(reply);
    if (root.isNull() || !root.isObject()) {
        return;
    }
    const Json::Value& response = root["logistics_companies_get_response"];
    if (!response.isObject() || !response["logistics_companies"].isObject()) {
        return;
    }
    const Json::Value& list = response["logistics_companies"]["logistics_company"];
    if (!list.isArray()) {
        return;
    }
    std::unique_ptr<LogisticsCompanyRow[]> rows(new LogisticsCompanyRow[list.size() + 1]);
    int count = 0;
    for (const Json::Value& company : list) {
        if (!company.isObject()) {
            continue;
        }
        LogisticsCompanyRow& row = rows[count++];
        row[0] = TBJsonText(company, "code");
        row[1].Format(u"%d", _ttoi(TBJsonText(company, "id")));
        row[2] = TBJsonText(company, "name");
        for (CString& text : row) {
            CSysBLL::GetSafeString(text);
        }
    }
    CString strError;
    CNetDataBLL net;
    const int stored = replace ? net.UpdateCompany(m_context.m_db, rows.get(), count, strError)
                               : net.InsertCompany(m_context.m_db, rows.get(), count, strError);
    if (stored < 0) {
        ShowMsgBox(strError, strError, MSGBOX_ICON_HINT, MSGBOX_BUTTONS_OK, this);
    }
}

void CTBDeliveryDlg::ReadFields() {
    const CString senderPhone = m_fields.senderPhone;
    const CString receiverPhone = m_fields.receiverPhone;
    m_fields = Fields();
    // The two phones have no field: they stay as stored.
    m_fields.senderPhone = senderPhone;
    m_fields.receiverPhone = receiverPhone;
    auto edit = [this](int id) { return Edit(id)->GetWindowText(); };
    auto selected = [this](int id) {
        const CSkinComboBox* combo = Combo(id);
        return combo->currentIndex() < 0 ? CString() : CStringOf(combo->currentText());
    };
    m_fields.senderName = edit(IDC_SENDER_NAME);
    m_fields.senderMobile = edit(IDC_SENDER_MOBILE);
    m_fields.senderZip = edit(IDC_SENDER_ZIP);
    m_fields.sellerProvince = selected(IDC_SELLER_PROVINCE);
    m_fields.sellerCity = selected(IDC_SELLER_CITY);
    m_fields.sellerDistrict = selected(IDC_SELLER_DISTRICT);
    m_fields.sellerAddress = edit(IDC_SELLER_ADDRESS);
    m_fields.receiverName = edit(IDC_RECEIVER_NAME);
    m_fields.receiverMobile = edit(IDC_RECEIVER_MOBILE);
    m_fields.receiverZip = edit(IDC_RECEIVER_ZIP);
    m_fields.buyerProvince = selected(IDC_BUYER_PROVINCE);
    m_fields.buyerCity = selected(IDC_BUYER_CITY);
    m_fields.buyerDistrict = selected(IDC_BUYER_DISTRICT);
    m_fields.buyerAddress = edit(IDC_BUYER_ADDRESS);
    m_fields.deliveryType =
        selected(IDC_DELIVERY_FORM) == u"虚拟物品发货" ? CString(kVirtual) : u"delivery_needed";
    m_fields.companyName = CStringOf(Combo(IDC_COMPANY)->currentText());
    CSysBLL::GetSafeString(m_fields.companyName);
    m_fields.waybill = edit(IDC_WAYBILL);

    CNetDataBLL net;
    CString strError;
    {
        CppSQLite3Query company =
            net.GetDeliveryComInfo(m_context.m_db, m_fields.companyName, strError);
        if (!company.isNull() && !company.eof()) {
            m_fields.companyCode = company.getStringField(u"code");
        }
    }
    {
        CppSQLite3Query area =
            net.GetCityInfoByName(m_context.m_db, m_fields.sellerProvince, m_fields.sellerCity,
                                  m_fields.sellerDistrict, strError);
        if (!area.isNull() && !area.eof()) {
            m_fields.sellerAreaID = area.getStringField(u"id");
        }
    }
    CString* texts[] = {
        &m_fields.senderName,     &m_fields.senderMobile,   &m_fields.senderPhone,
        &m_fields.senderZip,      &m_fields.sellerProvince, &m_fields.sellerCity,
        &m_fields.sellerDistrict, &m_fields.sellerAddress,  &m_fields.sellerAreaID,
        &m_fields.receiverName,   &m_fields.receiverMobile, &m_fields.receiverPhone,
        &m_fields.receiverZip,    &m_fields.buyerProvince,  &m_fields.buyerCity,
        &m_fields.buyerDistrict,  &m_fields.buyerAddress,   &m_fields.deliveryType,
        &m_fields.companyName,    &m_fields.companyCode,    &m_fields.waybill,
    };
    for (CString* text : texts) {
        CSysBLL::GetSafeString(*text);
    }
}

void CTBDeliveryDlg::ShowFieldTip(int id, const CString& text) {
    QWidget* control = GetDlgItem(id);
    if (m_balloon == nullptr || control == nullptr) {
        return;
    }
    m_balloon->ShowHelpTooltip(text, control->mapToGlobal(QPoint(10, 10)));
}

bool CTBDeliveryDlg::CheckFields() {
    const Fields& f = m_fields;
    const bool needed = f.deliveryType != kVirtual;
    struct Check {
        bool fails;
        const char16_t* text;
        int id;
    };
    const Check checks[] = {
        {f.senderName.IsEmpty(), u"请填写发货人名称！", IDC_SENDER_NAME},
        {f.senderMobile.IsEmpty(), u"请填写发货人手机号码！", IDC_SENDER_MOBILE},
        {f.senderZip.IsEmpty(), u"请填写发货人邮政编码！", IDC_SENDER_ZIP},
        {f.sellerProvince.IsEmpty(), u"请选择您所在的省！", IDC_SELLER_PROVINCE},
        {f.sellerCity.IsEmpty(), u"请选择您所在的市！", IDC_SELLER_CITY},
        {f.sellerAddress.IsEmpty() && f.sellerCity != kDongguan, u"请填写您的详细地址！",
         IDC_SELLER_ADDRESS},
        {f.receiverName.IsEmpty(), u"请填写收货人名称！", IDC_RECEIVER_NAME},
        {f.receiverMobile.IsEmpty(), u"请填写收货人手机号码！", IDC_RECEIVER_MOBILE},
        {f.receiverZip.IsEmpty(), u"请填写收货人邮政编码！", IDC_RECEIVER_ZIP},
        {f.buyerProvince.IsEmpty(), u"请选择买家所在的省！", IDC_BUYER_PROVINCE},
        {f.buyerCity.IsEmpty(), u"请选择买家所在的市！", IDC_BUYER_CITY},
        {f.buyerDistrict.IsEmpty() && f.buyerCity != kDongguan, u"请选择买家所在的区！",
         IDC_BUYER_DISTRICT},
        {f.buyerAddress.IsEmpty(), u"请填写买家的详细地址！", IDC_BUYER_ADDRESS},
        {needed && f.companyName.IsEmpty(), u"请选择物流公司名称！", IDC_COMPANY},
        {needed && f.waybill.IsEmpty(), u"请填写物流单号！", IDC_WAYBILL},
    };
    for (const Check& check : checks) {
        if (check.fails) {
            ShowFieldTip(check.id, check.text);
            if (check.id == IDC_WAYBILL) {
                Edit(IDC_WAYBILL)->setFocus();
            }
            return false;
        }
    }
    return true;
}

void CTBDeliveryDlg::OnConfirm() {
    m_balloon->HideHint();
    // An order billed before and listed again goes to the platform no second time.
    CString billCode;
    CString strError;
    if (CNetDataBLL().IsOrderConverted(m_context.m_db, m_strTid, billCode, strError)) {
        CString text = u"该订单已生成销售单";
        if (!billCode.IsEmpty()) {
            text += u"（销售单号" + billCode + u"）";
        }
        text += u"！";
        ShowMsgBox(u"", text, MSGBOX_ICON_HINT, MSGBOX_BUTTONS_OK, this);
        return;
    }
    if (!strError.IsEmpty()) {
        ShowMsgBox(u"", u"订单生成销售单异常！", MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
        return;
    }
    // An order that cannot become a bill is not sent either.
    try {
        const CString fault = TBOrderFiguresFault(m_context.m_db, m_strTid);
        if (!fault.IsEmpty()) {
            ShowMsgBox(u"", CString(u"订单生成销售单失败！") + fault, MSGBOX_ICON_WARNING,
                       MSGBOX_BUTTONS_OK, this);
            return;
        }
    } catch (const CppSQLite3Exception& e) {
        Log(CString(u"订单生成销售单异常！") + e.errorMessage());
        ShowMsgBox(u"", u"订单生成销售单异常！", MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
        return;
    }
    ReadFields();
    if (!CheckFields()) {
        return;
    }
    if (m_fields.deliveryType == kVirtual) {
        m_fields.waybill.Empty();
        m_fields.companyCode.Empty();
    }
    if (m_hub == nullptr) {
        return;
    }
    if (!CheckSession(u"很抱歉，由于您很长时间没有操作，淘宝网要求您重新登录一次淘宝账户!",
                      MSGBOX_BUTTONS_YESNO)) {
        return;
    }
    try {
        CWaitCursor wait;
        if (!UpdateReceiverAddrOnline() || !SendDelivery()) {
            return;
        }
        const Fields& f = m_fields;
        CNetDataBLL net;
        net.UpdateSenderAddr(m_context.m_db, f.senderName, f.senderMobile, f.senderZip,
                             f.sellerProvince, f.sellerCity, f.sellerDistrict, f.sellerAddress);
        CString strError;
        if (net.UpdateReceiverAddr(m_context.m_db, f.receiverName, f.receiverMobile, f.receiverZip,
                                   f.buyerProvince, f.buyerCity, f.buyerDistrict, f.buyerAddress,
                                   f.companyCode, f.companyName, f.waybill, m_strTid,
                                   strError) < 0) {
            Log(strError);
        }
    } catch (const std::exception& e) {
        Log(CString(u"确认淘宝发货：") + CString::FromUtf8(e.what()));
        ShowMsgBox(kProduct, kTBNoData, kTBNoticeIcon, MSGBOX_BUTTONS_OK, this);
        return;
    }
    CreateSaleBill();
}

bool CTBDeliveryDlg::UpdateReceiverAddrOnline() {
    const Fields& f = m_fields;
    const CString url =
        TBRequestUrl(TBOperation::ReceiverAddress, m_hub->Account(),
                     {m_strTid, f.receiverName, f.receiverPhone, f.receiverMobile, f.buyerProvince,
                      f.buyerCity, f.buyerDistrict, f.buyerAddress, f.receiverZip});
    const CString reply = TBGet(url, this);
    const Json::Value root = CUtil::ParseJsonData(reply);
    if (root.isNull() || !root.isObject()) {
        return false;
    }
    if (!root.isMember("error-message")) {
        return true;
    }
    Log(CString(u"develiveraddress/update: ") + reply);
    const CString text = ErrorText(root["error-message"]);
    ShowMsgBox(text, text, kTBNoticeIcon, MSGBOX_BUTTONS_OK, this);
    return false;
}

bool CTBDeliveryDlg::SendDelivery() {
    const Fields& f = m_fields;
    const CString url = TBRequestUrl(TBOperation::Delivery, m_hub->Account(),
                                     {m_strTid, f.deliveryType, f.waybill, f.companyCode,
                                      f.senderName, f.sellerAreaID, f.sellerAddress, f.senderZip,
                                      f.senderPhone, f.senderMobile, CString()});
    const CString reply = TBGet(url, this);
    const Json::Value root = CUtil::ParseJsonData(reply);
    if (root.isNull() || !root.isObject()) {
        return false;
    }
    if (root.isMember("error-message")) {
        // A refused delivery makes no bill: the order stays in the list to be sent again.
        Log(CString(u"trade/delivery: ") + reply);
        const CString text = ErrorText(root["error-message"]);
        ShowMsgBox(text, text, kTBNoticeIcon, MSGBOX_BUTTONS_OK, this);
        return false;
    }
    const char* member = f.deliveryType == kVirtual ? "logistics_dummy_send_response"
                                                    : "logistics_online_send_response";
    const Json::Value& response = root[member];
    if (!response.isObject() || !response["shipping"].isObject()) {
        ShowMsgBox(kProduct, kTBNoData, kTBNoticeIcon, MSGBOX_BUTTONS_OK, this);
        return false;
    }
    const CString success = TBJsonText(response["shipping"], "is_success");
    if (success.CompareNoCase(u"true") != 0 && success != u"1") {
        Log(CString(u"trade/delivery: ") + reply);
        ShowMsgBox(kProduct, u"淘宝网没有确认这次发货，请稍后再试！", kTBNoticeIcon,
                   MSGBOX_BUTTONS_OK, this);
        return false;
    }
    return true;
}

void CTBDeliveryDlg::CreateSaleBill() {
    const TBSaleBillResult result = TBCreateSaleBill(
        m_context.m_db, m_strTid, m_context.m_nMoneyDecimal, m_context.m_strUserName);
    switch (result.outcome) {
    case TBSaleBillResult::NoLines:
        ShowMsgBox(u"", u"订单无明细!", MSGBOX_ICON_HINT, MSGBOX_BUTTONS_OK, this);
        return;
    case TBSaleBillResult::Refused:
        ShowMsgBox(u"",
                   result.reason.IsEmpty() ? CString(u"订单生成销售单失败！")
                                           : CString(u"订单生成销售单失败！") + result.reason,
                   MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
        return;
    case TBSaleBillResult::Failed:
        ShowMsgBox(u"", u"订单生成销售单异常！", MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
        return;
    case TBSaleBillResult::Made:
        break;
    }
    m_context.NotifyFiguresChanged(CPageContext::FiguresAll);
    if (!result.postageError.IsEmpty()) {
        ShowMsgBox(u"", result.postageError, MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
    }
    CString text;
    text.Format(u"订单生成销售单成功！销售单号为%s", result.billCode);
    ShowMsgBox(u"", text, MSGBOX_ICON_HINT, MSGBOX_BUTTONS_OK, this);
    m_balloon->HideHint();
    accept();
}
