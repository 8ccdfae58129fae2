// The text rules of the SMS window: the message with its signature, the counter, the
// number lists of both channels and the address book's merge.

#include "SmsSendDlg.h"

#include "CStringArray.h"
#include "Util.h"

CString CSmsSendDlg::ComposeMessage(const CString& content, const CString& sign, bool withSign) {
    if (!withSign || sign.IsEmpty()) {
        return content;
    }
    CString message;
    message.Format(u"%s[%s]", content, sign);
    return message;
}

int CSmsSendDlg::CountChars(const CString& content, const CString& sign, bool withSign) {
    int count = content.GetLength();
    if (withSign && !sign.IsEmpty()) {
        count += sign.GetLength() + 2;
    }
    return count;
}

CString CSmsSendDlg::NormalizeWebNumbers(CString numbers) {
    numbers.Remove(u' ');
    numbers.Replace(u",,", u",");
    numbers.Replace(u";;", u",");
    numbers.Replace(u"，", u",");
    numbers.Replace(u"；", u",");
    numbers.Replace(u";", u",");
    return numbers;
}

std::vector<CString> CSmsSendDlg::NormalizeNumbers(CString numbers) {
    numbers.Remove(u' ');
    for (const char16_t* separator : {u",,", u";;", u"'", u"\"", u":", u"，", u"；", u";"}) {
        numbers.Replace(separator, u",");
    }
    CStringArray pieces;
    CUtil::SplitString(numbers, u',', pieces);
    std::vector<CString> result;
    for (int i = 0; i < pieces.GetSize(); ++i) {
        result.push_back(pieces[i]);
    }
    return result;
}

bool CSmsSendDlg::IsMobileNumber(const CString& number) {
    if (number.GetLength() != 11 || number[0] != u'1') {
        return false;
    }
    for (int i = 0; i < number.GetLength(); ++i) {
        if (number[i] < u'0' || number[i] > u'9') {
            return false;
        }
    }
    return true;
}

CString CSmsSendDlg::ModemPeerNumber(CString number) {
    if (!number.IsEmpty() && number[0] == u'+') {
        number = number.Mid(1);
    }
    if (number.Left(2) != u"86") {
        number = u"86" + number;
    }
    return number;
}

CString CSmsSendDlg::MergeRecipients(const CString& recipients, const CString& picked) {
    if (picked.IsEmpty()) {
        return recipients;
    }
    CString merged = recipients;
    if (!merged.IsEmpty()) {
        merged += u",";
    }
    CStringArray numbers;
    CUtil::SplitString(picked, u',', numbers);
    for (int i = 0; i < numbers.GetSize(); ++i) {
        // A number already typed is not added again.
        if (!numbers[i].IsEmpty() && recipients.Find(numbers[i]) < 0) {
            merged += numbers[i] + u",";
        }
    }
    return merged.Left(merged.GetLength() - 1);
}
