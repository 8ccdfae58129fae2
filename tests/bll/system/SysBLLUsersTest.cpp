// CSysBLL's users, login, permissions, recovery and web-service account on a fresh account
// set. No assertion prints a password, a hash or a sealed password: failures name the case.

#include "SysBLL.h"

#include "LogWatch.h"
#include "MessageBox.h"
#include "ShopFixture.h"
#include "TempFolder.h"
#include "UserSecrets.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace {

// Everything logged since the binary loaded, so a secret logged by an earlier test counts too.
const LogWatch kLogSinceLoad;

// Plain pointers, so an Account may only hold string literals or other text that outlives it.
struct Account {
    const char16_t* name;
    const char16_t* password;
};

// Passwords the tests set; the log and every listed row must be free of them.
const Account kShopKeeper = {u"店长", u"s3cret-Pass"};
const Account kDisabled = {u"停用", u"Off-Pass9"};
const Account kTwin = {u"双人", u"Twin-Pass1"};
const Account kClear = {u"旧账", u"old-Clear7"};
// The password as its owner types it. AddUsers stores the hash of "it*s" instead, the form that
// the login's cleaning gives it.
const Account kQuote = {u"小王", u"it's"};
const char16_t* const kOnlinePassword = u"web-Secret5";

} // namespace

// Each test works on its own account set and key folder. Message boxes are answered by a hook that
// collects their texts in m_messages, so a test can count them and no dialog waits for a click.
class SysBLLUsersTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        // The key that seals web-account passwords is looked up below this folder. Pointing it at
        // a temporary one keeps the tests away from the key of whoever runs them.
        setenv("XDG_CONFIG_HOME", m_config.path().c_str(), 1);
        m_previousHook = SetMessageBoxHook([this](const CString& text, const CString&, UINT) {
            m_messages.push_back(text);
            return IDOK;
        });
    }
    void TearDown() override {
        // The installed hook captures this, so it has to be gone before the fixture object is
        // destroyed.
        SetMessageBoxHook(m_previousHook);
        unsetenv("XDG_CONFIG_HOME");
    }

    // Shop keeper, a disabled user, two enabled users of one name with one password, a
    // disabled third of that name, a user with a clear stored password, one whose password
    // held a quote.
    void AddUsers() {
        // An ASSERT that fails in here ends only this helper, not the test that called it. The
        // test then runs on with part of the users, so read the first failure reported. The order
        // of the inserts matters too: several tests expect the users in ID order, after the seeded
        // 老板 (1) and 营业员 (2).
        ASSERT_EQ(m_sys.AddUser(m_db, kShopKeeper.name, kShopKeeper.password, u"男", u"", u""), 1);
        ASSERT_EQ(m_sys.AddUser(m_db, kDisabled.name, kDisabled.password, u"男", u"", u""), 1);
        // AddUser creates an enabled user, so disabling is a second step.
        ASSERT_TRUE(m_sys.EnableUserItem(m_db, kDisabled.name, false));
        ASSERT_EQ(m_sys.AddUser(m_db, kTwin.name, kTwin.password, u"女", u"", u""), 1);
        CString hash;
        ASSERT_TRUE(UserSecrets::HashPassword(kTwin.password, hash));
        // AddUser answers -2 for a name already in use, so the second and third user of this name
        // are written straight into the table. The first one keeps the lowest ID, which is the one
        // the login must return.
        InsertUser(kTwin.name, hash, 0);
        InsertUser(kTwin.name, hash, 1);
        // The typed password itself is stored, so the first login has something to turn into a
        // hash.
        InsertUser(kClear.name, kClear.password, 0);
        // A user of an earlier version whose password held a quote: it was stored cleaned,
        // and the login's cleaning still lets it in (AddUser refuses such a password now).
        CString quoteHash;
        ASSERT_TRUE(UserSecrets::HashPassword(u"it*s", quoteHash));
        InsertUser(kQuote.name, quoteHash, 0);
    }

    // Writes the row past every check of CSysBLL, which is what makes duplicate names and clear
    // passwords possible. The values are bound, so they need no quoting.
    void InsertUser(const CString& name, const CString& password, int disabled) {
        CppSQLite3Statement statement = m_db.compileStatement(
            u"insert into \"User\" (UserName, Password, IsDisable) values (?, ?, ?)");
        statement.bind(1, name);
        statement.bind(2, password);
        statement.bind(3, disabled);
        statement.execDML();
    }

    // Several users may share a name; the sort makes this the lowest ID among them, disabled ones
    // included.
    int UserID(const CString& name) {
        CppSQLite3Statement statement =
            m_db.compileStatement(u"select ID from \"User\" where UserName=? order by ID");
        statement.bind(1, name);
        return statement.execScalar();
    }

    // Reads by ID, not by name, so users of one name can be told apart.
    CString StoredPassword(int id) {
        CppSQLite3Statement statement =
            m_db.compileStatement(u"select Password from \"User\" where ID=?");
        statement.bind(1, id);
        return statement.execScalarStr();
    }

    // For tests that only ask whether the login succeeds: the ID and the administrator flag are
    // dropped, and the remember flag is passed as 0.
    bool Login(const CString& name, const CString& password) {
        int id = -1;
        bool admin = false;
        return m_sys.ValidateLogin(m_db, name, password, id, admin, 0);
    }

    CSysBLL m_sys;
    CString m_error;
    TempFolder m_config;
    std::vector<CString> m_messages;
    // Whatever hook was set before the test; TearDown puts it back.
    MessageBoxHook m_previousHook;
};

// The cases run in order on one account set, and some build on an earlier one: the first login of
// 老板 and of 旧账 meets a clear password, the next login of the same user meets the hash that the
// first one left.
TEST_F(SysBLLUsersTest, LoginCases) {
    AddUsers();
    struct Case {
        const char* label;
        CString name;
        CString password;
        bool ok;
        int id; // -1: untouched
        bool admin;
    };
    // Built after AddUsers, because UserID reads the IDs of the users just added.
    const std::vector<Case> cases = {
        {"administrator, empty password", u"老板", u"", true, 1, true},
        {"administrator again, now hashed", u"老板", u"", true, 1, true},
        {"administrator, wrong password", u"老板", u"x", false, -1, false},
        {"operator, empty password", u"营业员", u"", true, 2, false},
        {"own password", kShopKeeper.name, kShopKeeper.password, true, UserID(kShopKeeper.name),
         false},
        {"name cleaned of blanks", CString(u" ") + kShopKeeper.name + u" ", kShopKeeper.password,
         true, UserID(kShopKeeper.name), false},
        {"password case counts", kShopKeeper.name, u"S3CRET-PASS", false, -1, false},
        {"disabled user, right password", kDisabled.name, kDisabled.password, false, -1, false},
        {"first of two users of one name", kTwin.name, kTwin.password, true, UserID(kTwin.name),
         false},
        {"clear stored password", kClear.name, kClear.password, true, UserID(kClear.name), false},
        {"clear stored password, rehashed", kClear.name, kClear.password, true, UserID(kClear.name),
         false},
        {"quote typed as set", kQuote.name, kQuote.password, true, UserID(kQuote.name), false},
        {"quote as cleaned", kQuote.name, u"it*s", true, UserID(kQuote.name), false},
        {"empty name", u"", u"", false, -1, false},
        {"unknown user", u"无此人", u"", false, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Both start at values that a refused login must leave alone, so a failure that still
        // reports an ID or administrator rights is caught.
        int id = -1;
        bool admin = false;
        EXPECT_EQ(m_sys.ValidateLogin(m_db, c.name, c.password, id, admin, 1), c.ok);
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(admin, c.admin);
    }
    // Every password that was stored in clear is a hash now, and the remember flag is set.
    for (const char16_t* name : {u"老板", u"营业员", kClear.name}) {
        SCOPED_TRACE(CString(name).ToUtf8());
        // This holds for the empty password as well: 老板 and 营业员 logged in with none, and their
        // stored value is a hash all the same.
        EXPECT_TRUE(UserSecrets::IsPasswordHash(StoredPassword(UserID(name))));
        EXPECT_EQ(Int(u"select IsRemPwd from \"User\" where UserName='" + CString(name) + u"'"), 1);
    }
    // The password is "old-Clear7". Conversion to a hash must not have made the comparison blind
    // to case.
    EXPECT_FALSE(Login(kClear.name, u"old-clear7"));
    // A refused login is told by the return value alone; message boxes are kept for database
    // errors.
    EXPECT_TRUE(m_messages.empty());
}

// ValidateLogin takes the first user that matches, ValidateLogin2 refuses when more than one does.
// The two enabled users named 双人 share a password, so the login lets them in and the lock screen
// does not.
TEST_F(SysBLLUsersTest, LockScreenCheckNeedsExactlyOneMatchingUser) {
    AddUsers();
    CString hash;
    ASSERT_TRUE(UserSecrets::HashPassword(u"Other-Pass3", hash));
    // Two users of one name with different passwords, one hashed and one clear. Whichever password
    // is typed fits exactly one of them, so a shared name alone must not lead to a refusal.
    InsertUser(u"三人", hash, 0);
    InsertUser(u"三人", u"plain-Pass4", 0);
    struct Case {
        const char* label;
        CString name;
        CString password;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"one user", kShopKeeper.name, kShopKeeper.password, true},
        {"wrong password", kShopKeeper.name, u"nope", false},
        {"two users verify", kTwin.name, kTwin.password, false},
        {"two users, one verifies (hash)", u"三人", u"Other-Pass3", true},
        {"two users, one verifies (clear)", u"三人", u"plain-Pass4", true},
        {"disabled", kDisabled.name, kDisabled.password, false},
        {"empty name", u"", u"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(m_sys.ValidateLogin2(m_db, c.name, c.password), c.ok);
    }
}

TEST_F(SysBLLUsersTest, NoPasswordInLogsOrListedRows) {
    // Starts here so that the error line expected below is known to come from this test; the
    // search for secrets uses kLogSinceLoad, which reaches further back.
    const LogWatch watch;
    AddUsers();
    // Logging in with the clear password runs the conversion to a hash, a step that handles both
    // forms and could log either.
    ASSERT_TRUE(Login(kClear.name, kClear.password));
    ASSERT_EQ(m_sys.SaveOnlineUser(m_db, u"member", kOnlinePassword, u"a@b.c", u"42", u"1",
                                   u"guid-1", m_error),
              1);
    // A logged failure shows that the log is the file searched below.
    CppSQLite3DB empty;
    // A database without tables makes each of the next three calls fail, so their error paths
    // write to the log.
    empty.open(CString(m_folder.file("empty.lmr")));
    EXPECT_EQ(m_sys.GetSafeEmail(empty), u"");
    m_sys.GetUserPsw(empty, [](const CString&) { return true; });
    // The failing save is given a real password, to show that the error path does not log its
    // arguments.
    EXPECT_EQ(m_sys.SaveOnlineUser(empty, u"member", kOnlinePassword, u"", u"", u"", u"k", m_error),
              -1);

    std::vector<CString> secrets = {kShopKeeper.password, kDisabled.password, kTwin.password,
                                    kClear.password,      kQuote.password,    kOnlinePassword};
    // The stored values count as secrets too, not just the typed passwords. Users with an empty
    // password are left out, as an empty text cannot be searched for.
    for (CppSQLite3Query users = m_db.execQuery(u"select Password from \"User\" where "
                                                u"Password<>''");
         !users.eof(); users.nextRow()) {
        secrets.push_back(CString(users.getStringField(0)));
    }
    secrets.push_back(Text(u"select Password from OnlineUser"));

    // Without this check the search below would also pass if nothing were logged at all, or if it
    // were logged elsewhere.
    EXPECT_TRUE(watch.Logged(u"GetSafeEmail Error:"));
    std::vector<CString> listed;
    for (CppSQLite3Query users = m_sys.GetLocalUsers(m_db, 1); !users.eof(); users.nextRow()) {
        for (int field = 0; field < users.numFields(); ++field) {
            listed.push_back(CString(users.getStringField(field)));
        }
        // The column is still part of the result, but its value must be empty.
        EXPECT_TRUE(CString(users.getStringField(u"Password")).IsEmpty());
    }
    for (CppSQLite3Query online = m_sys.GetOnlineUser(m_db); !online.eof(); online.nextRow()) {
        for (int field = 0; field < online.numFields(); ++field) {
            listed.push_back(CString(online.getStringField(field)));
        }
    }
    for (std::size_t i = 0; i < secrets.size(); ++i) {
        // The trace gives the position in the list, never the secret itself.
        SCOPED_TRACE("secret #" + std::to_string(i));
        ASSERT_FALSE(secrets[i].IsEmpty());
        EXPECT_FALSE(kLogSinceLoad.Logged(secrets[i]));
        for (const CString& value : listed) {
            // EXPECT_TRUE on a comparison prints only the expression when it fails. EXPECT_EQ
            // would print the values, and with them a password or hash. The other password checks
            // in these tests are written this way for the same reason.
            EXPECT_TRUE(value.Find(secrets[i]) < 0);
        }
    }
}

TEST_F(SysBLLUsersTest, LoginFailsOnADatabaseErrorWithAMessage) {
    // With the table gone, each of the three calls below has to catch the error, return its
    // failure value and show one message, hence the count of 3.
    m_db.execDML(u"drop table \"User\"");
    int id = -1;
    bool admin = false;
    EXPECT_FALSE(m_sys.ValidateLogin(m_db, u"老板", u"", id, admin, 1));
    EXPECT_FALSE(m_sys.ValidateLogin2(m_db, u"老板", u""));
    EXPECT_TRUE(m_sys.GetLocalUsers(m_db, 1).isNull());
    ASSERT_EQ(m_messages.size(), 3u);
    EXPECT_NE(m_messages[0].Find(u"User"), -1) << m_messages[0];
    EXPECT_EQ(id, -1);
}

// The last case really renames 店长 to 经理, and everything after the loop relies on that, so it has
// to stay last.
TEST_F(SysBLLUsersTest, UserRenames) {
    AddUsers();
    struct Case {
        const char* label;
        CString oldName;
        CString newName;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"empty new name", kShopKeeper.name, u" ", false},
        {"empty old name", u"", u"经理", false},
        {"name of another user", kShopKeeper.name, u"营业员", false},
        {"name of a disabled user", kShopKeeper.name, kDisabled.name, false},
        {"own name", kShopKeeper.name, kShopKeeper.name, true},
        {"free name", kShopKeeper.name, u"经理", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // All names in one text: a refused rename must change no row, not just leave the user in
        // question alone.
        const CString before = Text(u"select group_concat(UserName, ',') from \"User\"");
        EXPECT_EQ(m_sys.ChangeUsername(m_db, c.oldName, c.newName), c.ok);
        if (!c.ok) {
            EXPECT_EQ(Text(u"select group_concat(UserName, ',') from \"User\""), before);
        }
    }
    // The password stays valid under the new name.
    EXPECT_TRUE(Login(u"经理", kShopKeeper.password));

    const int id = UserID(u"经理");
    // -2 means that another user has the name. The user's own name is no conflict, and the name
    // given up by the earlier rename is free again.
    EXPECT_EQ(m_sys.UpdateUserByID(m_db, u"营业员", id), -2);
    EXPECT_EQ(m_sys.UpdateUserByID(m_db, u"经理", id), 1);
    EXPECT_EQ(m_sys.UpdateUserByID(m_db, kShopKeeper.name, id), 1);
    EXPECT_EQ(m_sys.GetUserNameByID(m_db, id), CString(kShopKeeper.name));
    EXPECT_EQ(m_sys.GetUserNameByID(m_db, 999), u"");
}

// The login cleans names and passwords: what the cleaning would change could be stored but
// never typed back, so it is refused with its reason and nothing is stored.
TEST_F(SysBLLUsersTest, NamesAndPasswordsTheLoginCouldNotMatchAreRefused) {
    AddUsers();
    const CString kName = u"用户名不能包含 ' , % ~ | ^ 或首尾空格！";
    const CString kPassword = u"密码不能包含 ' , % ~ | ^ 或首尾空格！";
    struct Case {
        const char* label;
        const char16_t* name;
        const char16_t* password;
        // Compared with the full text, so the user is told which rule was broken; a mere refusal
        // is not enough.
        const CString reason;
    };
    const Case cases[] = {
        {"empty name", u"", u"pw", u"用户名不能为空！"},
        {"blank name", u"   ", u"pw", u"用户名不能为空！"},
        {"ideographic blank name", u"\u3000", u"pw", u"用户名不能为空！"},
        {"quote", u"O'Neil", u"pw", kName},
        {"comma", u"张,三", u"pw", kName},
        {"percent", u"百分%", u"pw", kName},
        {"tilde", u"a~b", u"pw", kName},
        {"bar", u"a|b", u"pw", kName},
        {"caret", u"a^b", u"pw", kName},
        {"leading blank", u" 李四", u"pw", kName},
        {"trailing blank", u"李四 ", u"pw", kName},
        {"password quote", u"李四", u"it's", kPassword},
        {"password comma", u"李四", u"a,b", kPassword},
        {"password trailing blank", u"李四", u"pass ", kPassword},
        {"password percent", u"李四", u"100%", kPassword},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A dump of the database before the call; an empty Diff proves that the refusal wrote
        // nothing anywhere.
        const std::string before = Dump();
        CString error;
        EXPECT_EQ(-1, m_sys.AddUser(m_db, c.name, c.password, u"男", u"", u"", error));
        EXPECT_EQ(c.reason, error);
        EXPECT_EQ("", Diff(before, Dump()));
        // A bad name is tried in all three places that can set one: adding a user, updating by ID
        // and renaming. A bad password is tried in adding and in ChangePassword.
        if (c.reason != kPassword) {
            const int id = UserID(kShopKeeper.name);
            // Cleared so that the reason left by AddUser cannot pass for the one UpdateUserByID
            // has to give.
            error.Empty();
            EXPECT_EQ(-1, m_sys.UpdateUserByID(m_db, c.name, id, error));
            EXPECT_EQ(c.reason, error);
            EXPECT_FALSE(m_sys.ChangeUsername(m_db, kShopKeeper.name, c.name));
        } else {
            EXPECT_FALSE(m_sys.ChangePassword(m_db, kShopKeeper.name, c.password));
        }
        EXPECT_EQ("", Diff(before, Dump()));
    }
    EXPECT_TRUE(Login(kShopKeeper.name, kShopKeeper.password));

    // What passes logs in as typed: inner blanks, other signs, an empty password.
    const Account accepted[] = {{u"李 四", u"p@ss w0rd!"}, {u"Ann-Lee_2", u""}, {u"王*五", u"*#"}};
    for (const Account& a : accepted) {
        SCOPED_TRACE(CString(a.name).ToUtf8());
        CString error;
        ASSERT_EQ(1, m_sys.AddUser(m_db, a.name, a.password, u"男", u"", u"", error))
            << error.ToUtf8();
        EXPECT_TRUE(Login(a.name, a.password));
    }
    const int id = UserID(u"李 四");
    CString error;
    EXPECT_EQ(1, m_sys.UpdateUserByID(m_db, u"李四", id, error)) << error.ToUtf8();
    EXPECT_TRUE(Login(u"李四", u"p@ss w0rd!"));
    EXPECT_TRUE(m_sys.ChangePassword(m_db, u"李四", u"new pass"));
    EXPECT_TRUE(Login(u"李四", u"new pass"));
}

TEST_F(SysBLLUsersTest, PasswordChangesStoreHashes) {
    AddUsers();
    // A blank name is refused before any user is looked for by it.
    EXPECT_FALSE(m_sys.ChangePassword(m_db, u" ", u"New-Pass8"));
    ASSERT_TRUE(m_sys.ChangePassword(m_db, kShopKeeper.name, u"New-Pass8"));
    EXPECT_TRUE(UserSecrets::IsPasswordHash(StoredPassword(UserID(kShopKeeper.name))));
    EXPECT_TRUE(Login(kShopKeeper.name, u"New-Pass8"));
    EXPECT_FALSE(Login(kShopKeeper.name, kShopKeeper.password));

    EXPECT_TRUE(m_sys.IsPwdEmpty(m_db, u"老板"));
    // An unknown name reads as having no password, the same answer as for a user whose password is
    // empty.
    EXPECT_TRUE(m_sys.IsPwdEmpty(m_db, u"无此人"));
    EXPECT_FALSE(m_sys.IsPwdEmpty(m_db, kShopKeeper.name));
    ASSERT_TRUE(m_sys.ChangePassword(m_db, kShopKeeper.name, u""));
    EXPECT_TRUE(m_sys.IsPwdEmpty(m_db, kShopKeeper.name));
}

TEST_F(SysBLLUsersTest, UserRecords) {
    AddUsers();
    // Names of disabled users stay taken, so enabling one later cannot create a duplicate.
    EXPECT_EQ(m_sys.AddUser(m_db, kDisabled.name, u"", u"", u"", u""), -2);
    EXPECT_EQ(
        Int(u"select count(*) from \"User\" where UserName='" + CString(kDisabled.name) + u"'"), 1);
    // In SQL, joining anything with NULL gives NULL. The result "|||10" therefore proves that the
    // three texts are empty but not NULL, and that the date has 10 characters.
    EXPECT_EQ(Text(u"select Birthday || '|' || Emotion || '|' || HeadPic || '|' || "
                   u"length(CreateDate) from \"User\" where UserName='店长'"),
              u"|||10");

    CStringArray entries;
    // Must be gone afterwards: the call replaces the list instead of adding to it.
    entries.Add(u"stale");
    m_sys.GetLocalUsers(m_db, entries);
    std::vector<CString> got;
    for (int i = 0; i < entries.GetSize(); ++i) {
        got.push_back(entries[i]);
    }
    EXPECT_EQ(got, (std::vector<CString>{u"老板;;1", u"营业员;;0", u"店长;;0", u"双人;;0",
                                         u"双人;;0", u"旧账;;0", u"小王;;0"}));
    // There are 9 users: 2 seeded and 7 from AddUsers. Passing 0 leaves out the disabled ones, 停用
    // and the third 双人, which makes 7.
    EXPECT_EQ(Rows(m_sys.GetLocalUsers(m_db, 0)), 7);
    EXPECT_EQ(Rows(m_sys.GetLocalUsers(m_db, 1)), 9);

    EXPECT_FALSE(m_sys.IsEnableUserItem(m_db, kDisabled.name));
    EXPECT_TRUE(m_sys.IsEnableUserItem(m_db, kShopKeeper.name));
    EXPECT_FALSE(m_sys.IsEnableUserItem(m_db, u"无此人"));
    m_sys.EnableUserItem(m_db, kDisabled.name, true);
    EXPECT_TRUE(Login(kDisabled.name, kDisabled.password));
    const int id = UserID(kDisabled.name);
    EXPECT_EQ(m_sys.DisableUserByID(m_db, id, 1), 1);
    EXPECT_FALSE(m_sys.IsEnableUserItem(m_db, kDisabled.name));
    EXPECT_EQ(m_sys.DeleteUserByID(m_db, id), 1);
    // The result is the number of rows deleted, so a second attempt gives 0 and not an error.
    EXPECT_EQ(m_sys.DeleteUserByID(m_db, id), 0);
    // Deletes by name, so all three users called 双人 go at once.
    m_sys.DeleteUserItem(m_db, kTwin.name);
    EXPECT_EQ(Int(u"select count(*) from \"User\" where UserName='双人'"), 0);

    EXPECT_EQ(m_sys.UserIsUsed(m_db, u"营业员"), 0);
    // One bill of either kind is enough to make a user count as used; sales and purchases are
    // tried with different users so that neither hides the other.
    m_db.execDML(u"insert into SaleBills (UserName) values ('营业员')");
    EXPECT_EQ(m_sys.UserIsUsed(m_db, u"营业员"), 1);
    m_db.execDML(u"insert into PurBills (UserName) values ('老板')");
    EXPECT_EQ(m_sys.UserIsUsed(m_db, u"老板"), 1);
}

// A rename takes the user's bills, memos and rights along, so he stays "used" and keeps
// what is his; a use check that cannot read the bills answers -1, never "unused".
TEST_F(SysBLLUsersTest, RenameKeepsWhatIsHisAndUnknownUseIsNotUnused) {
    ASSERT_EQ(m_sys.AddUser(m_db, u"收银员", u"pw", u"男", u"", u""), 1);
    m_db.execDML(u"insert into SaleBills (UserName) values ('收银员')");
    m_db.execDML(u"insert into PurBills (UserName) values ('收银员')");
    m_db.execDML(u"insert into ActiveNotes (ActiveContent, UserName) values ('盘点', '收银员')");
    m_db.execDML(u"insert into UserResource (UserName, ResCode) values ('收银员', '1800')");
    m_db.execDML(u"insert into UserResourceNew (UserName, ResCode) values ('收银员', '<r/>')");
    ASSERT_TRUE(m_sys.ChangeUsername(m_db, u"收银员", u"店员"));
    for (const char* table :
         {"\"User\"", "SaleBills", "PurBills", "ActiveNotes", "UserResource", "UserResourceNew"}) {
        SCOPED_TRACE(table);
        // Ends with an open quote; the name and the closing quote are added at each use.
        const CString where = CString(u" where UserName=") + u"'";
        EXPECT_EQ(Int(CString(u"select count(*) from ") + CString::FromUtf8(table) + where +
                      u"收银员'"),
                  0);
        EXPECT_EQ(Int(CString(u"select count(*) from ") + CString::FromUtf8(table) + where +
                      u"店员'"),
                  1);
    }
    EXPECT_EQ(m_sys.UserIsUsed(m_db, u"店员"), 1);

    // With the sales bills out of reach the question has no answer. The purchase bill still
    // exists, but the failed read must win and give -1.
    m_db.execDML(u"alter table SaleBills rename to SaleBillsAway");
    EXPECT_EQ(m_sys.UserIsUsed(m_db, u"店员"), -1);
}

TEST_F(SysBLLUsersTest, Permissions) {
    struct Privilege {
        const char16_t* item;
        const char16_t* parent;
        int expected;
    };
    // Only an item that is in the catalogue and not granted gives 0. An item or parent the
    // catalogue does not know gives 1, so a missing entry locks nobody out.
    const std::vector<Privilege> privileges = {
        {u"新增", u"销售单", 1},     // "0301" granted to "2" by the seed
        {u"修改", u"销售单", 1},     // "0306"
        {u"新增", u"进货单", 0},     // "0401" not granted
        {u"不存在", u"销售单", 1},   // not in the catalogue: not restricted
        {u"新增", u"不存在的页", 1}, // parent not in the catalogue
    };
    for (const Privilege& p : privileges) {
        SCOPED_TRACE(CString(p.item).ToUtf8() + "/" + CString(p.parent).ToUtf8());
        EXPECT_EQ(m_sys.HasPrivilege(m_db, u"2", p.item, p.parent), p.expected);
    }

    EXPECT_EQ(m_sys.SetUserResc(m_db, u"2", u"0401", 1), 1);
    // Granting twice succeeds both times and must leave a single row, or taking the right away
    // could leave one behind.
    EXPECT_EQ(m_sys.SetUserResc(m_db, u"2", u"0401", 1), 1);
    EXPECT_EQ(Int(u"select count(*) from UserResource where UserName='2' and ResCode='0401'"), 1);
    EXPECT_EQ(m_sys.HasPrivilege(m_db, u"2", u"新增", u"进货单"), 1);
    EXPECT_EQ(m_sys.SetUserResc(m_db, u"2", u"0401", 0), 1);
    EXPECT_EQ(m_sys.HasPrivilege(m_db, u"2", u"新增", u"进货单"), 0);

    EXPECT_EQ(m_sys.SetUserAllResc(m_db, u"3"), 1);
    // All items of the seeded catalogue: 24 top-level ones and 74 below them.
    EXPECT_EQ(Int(u"select count(*) from UserResource where UserName='3'"), 98);
    EXPECT_EQ(Rows(m_sys.GetUserPriv(m_db, u"3")), 98);
    EXPECT_EQ(m_sys.DelUserAllResc(m_db, u"3"), 1);
    EXPECT_EQ(Rows(m_sys.GetUserPriv(m_db, u"3")), 0);

    EXPECT_EQ(m_sys.GetRescTreeNum(m_db), 24);
    EXPECT_EQ(m_sys.GetResCodeByID(m_db, 3), u"0300");
    EXPECT_EQ(m_sys.GetResCodeByID(m_db, 0), u"");
    // The name has to belong to the given ID: 3 is 销售单, so asking for 进货单 with 3 gives an empty
    // text.
    EXPECT_EQ(m_sys.GetResCode(m_db, u"销售单", 3), u"0300");
    EXPECT_EQ(m_sys.GetResCode(m_db, u"进货单", 3), u"");

    // The children come in the order of OrderID, not of their codes: 0301 has 10 and 0306 has 15,
    // so 0306 is second.
    EXPECT_EQ(Column(m_sys.GetUserRescByPID(m_db, u"2", 3), u"ResCode"),
              (std::vector<CString>{u"0301", u"0306", u"0302", u"0303", u"0304", u"0305"}));
    EXPECT_EQ(Rows(m_sys.GetUserRescByPID(m_db, u"2", 0)), 24);
    // A parent that does not exist gives as many rows as parent 0, not an empty result.
    EXPECT_EQ(Rows(m_sys.GetUserRescByPID(m_db, u"2", 999)), 24);

    // Each top-level item heads its children; OrderID reads -1 for it.
    std::vector<CString> order;
    for (CppSQLite3Query query = m_sys.GetUserRescNew(m_db, u"2"); !query.eof() && order.size() < 5;
         query.nextRow()) {
        order.push_back(CString(query.getStringField(u"ResCode")) + u":" +
                        query.getStringField(u"OrderID") + u":" + query.getStringField(u"IsOK"));
    }
    // Each entry reads code, OrderID, granted: "0100:-1:0" is a top-level item without a grant,
    // "0306:15:1" a granted child of 0300.
    EXPECT_EQ(order, (std::vector<CString>{u"0100:-1:0", u"0200:-1:1", u"0300:-1:1", u"0301:10:1",
                                           u"0306:15:1"}));
    EXPECT_EQ(Rows(m_sys.GetUserResc(m_db, u"2")), 98);

    EXPECT_EQ(m_sys.InsertXmlToDataBase(m_db, u"<a/>", u"2"), 1);
    // A second document for the same user replaces the first, so one row is left.
    EXPECT_EQ(m_sys.InsertXmlToDataBase(m_db, u"<b/>", u"2"), 1);
    EXPECT_EQ(Int(u"select count(*) from UserResourceNew where UserName='2'"), 1);
    EXPECT_EQ(m_sys.GetXmlFromDataBase(m_db, u"2"), u"<b/>");
    EXPECT_EQ(m_sys.GetXmlFromDataBase(m_db, u"9"), u"");
    // A failed insert keeps the old document.
    m_db.execDML(u"create trigger refuse before insert on UserResourceNew begin "
                 u"select raise(abort, 'refused'); end");
    // The trigger aborts the insert of the new document. Had the old one been removed for good by
    // then, the user would be left with none.
    EXPECT_EQ(m_sys.InsertXmlToDataBase(m_db, u"<c/>", u"2"), 0);
    EXPECT_EQ(m_sys.GetXmlFromDataBase(m_db, u"2"), u"<b/>");
}

TEST_F(SysBLLUsersTest, RecoveryAddress) {
    m_sys.UpdateSafeEmail(m_db, u"  boss@shop.cn ");
    EXPECT_EQ(m_sys.GetSafeEmail(m_db), u"boss@shop.cn");
    EXPECT_EQ(m_sys.ValidateSafeEmail(m_db, u"boss@shop.cn"), 1);
    // Blanks around the address are dropped both on saving and on checking, but upper and lower
    // case differ.
    EXPECT_EQ(m_sys.ValidateSafeEmail(m_db, u" boss@shop.cn"), 1);
    EXPECT_EQ(m_sys.ValidateSafeEmail(m_db, u"Boss@shop.cn"), 0);
    EXPECT_EQ(m_sys.ValidateSafeEmail(m_db, u""), 0);
    m_sys.UpdateSafeEmail(m_db, u"");
    // An empty input never matches, not even when the stored address is empty too; otherwise an
    // account set without an address would accept a blank field.
    EXPECT_EQ(m_sys.ValidateSafeEmail(m_db, u" "), 0);
}

TEST_F(SysBLLUsersTest, RecoveryPasswordsAreStoredOnlyAfterTheMailWentOut) {
    AddUsers();
    // Deleted by flag only: the row stays and can still log in, but the recovery has to pass it
    // over.
    m_db.execDML(u"update \"User\" set IsDelete=1 where UserName='旧账'");
    const std::vector<CString> before =
        Column(u"select ifnull(Password, '') from \"User\" order by ID");

    int calls = 0;
    // The callback stands for sending the mail. Returning false means it did not go out, so the
    // result is -1 and the old passwords must stay, or nobody would know the new ones.
    EXPECT_EQ(m_sys.GetUserPsw(m_db,
                               [&calls](const CString&) {
                                   ++calls;
                                   return false;
                               }),
              -1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Column(u"select ifnull(Password, '') from \"User\" order by ID") == before);
    EXPECT_TRUE(Login(kShopKeeper.name, kShopKeeper.password));

    CString mail;
    EXPECT_EQ(m_sys.GetUserPsw(m_db,
                               [&mail](const CString& text) {
                                   mail = text;
                                   return true;
                               }),
              1);
    // One line per user that is neither disabled nor deleted, in ID order.
    const std::wregex line(LR"re(([^\r\n]+) 的密码是："([A-Za-z2-9]{12})"\r\n)re");
    std::wstring text;
    for (char16_t ch : mail.str()) {
        // std::wregex works on wchar_t, so the text is copied unit by unit. The names used here
        // fit one unit per character, so nothing is lost on the way there or back.
        text += static_cast<wchar_t>(ch);
    }
    std::vector<CString> names;
    std::vector<CString> passwords;
    std::wstring rebuilt;
    for (std::wsregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it) {
        // The iterator skips text that does not match. Joining the matches and comparing with the
        // whole mail shows whether anything was skipped.
        rebuilt += it->str();
        std::u16string name;
        std::u16string password;
        for (wchar_t ch : (*it)[1].str()) {
            name += static_cast<char16_t>(ch);
        }
        for (wchar_t ch : (*it)[2].str()) {
            password += static_cast<char16_t>(ch);
        }
        names.push_back(name);
        passwords.push_back(password);
    }
    // Six of the nine users: 停用 and the third 双人 are disabled, 旧账 is marked deleted.
    EXPECT_EQ(names,
              (std::vector<CString>{u"老板", u"营业员", u"店长", u"双人", u"双人", u"小王"}));
    EXPECT_TRUE(rebuilt == text); // nothing but those lines
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        // The name 双人 appears twice with two different passwords, and both must work. The login
        // therefore has to try every enabled user of a name, not just the first.
        EXPECT_TRUE(Login(names[i], passwords[i]));
    }
    EXPECT_FALSE(Login(kShopKeeper.name, kShopKeeper.password));
    EXPECT_TRUE(Login(kClear.name, kClear.password)); // deleted: not reissued
    // A set drops duplicates, so equal sizes mean that no two users were given the same password.
    std::set<CString> distinct(passwords.begin(), passwords.end());
    EXPECT_EQ(distinct.size(), passwords.size());

    m_db.execDML(u"update \"User\" set IsDisable=1");
    calls = 0;
    // With nobody left to serve the result is 0, and no mail is sent, although the callback would
    // have reported success.
    EXPECT_EQ(m_sys.GetUserPsw(m_db,
                               [&calls](const CString&) {
                                   ++calls;
                                   return true;
                               }),
              0);
    EXPECT_EQ(calls, 0);
}

TEST_F(SysBLLUsersTest, WebAccountPasswordIsSealedForTheUser) {
    EXPECT_EQ(m_sys.isRegisterBondLocal(m_db, u"guid-1"), 0);
    ASSERT_EQ(m_sys.SaveOnlineUser(m_db, u"member", kOnlinePassword, u"a@b.c", u"42", u"1",
                                   u"guid-1", m_error),
              1);
    EXPECT_EQ(m_sys.isRegisterBondLocal(m_db, u"guid-1"), 1);
    const CString sealed = Text(u"select Password from OnlineUser");
    // The prefix marks the value as sealed, and the next check shows that the password is not
    // readable inside it.
    EXPECT_EQ(sealed.Left(4), u"sb1:");
    EXPECT_TRUE(sealed.Find(kOnlinePassword) < 0);
    EXPECT_TRUE(m_sys.GetOnlineUserPassword(m_db, u"member") == CString(kOnlinePassword));

    const std::string keyPath = m_config.file("Lumaro/secret.key");
    EXPECT_EQ(UserSecrets::SecretKeyPath(), keyPath);
    struct stat info;
    // The key file is there after the first save into a new folder, so saving creates it, readable
    // and writable by its owner alone; its folder gives others no access either.
    ASSERT_EQ(stat(keyPath.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(m_config.file("Lumaro").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0077, 0u);

    // The same local key: its row is updated; a new key adds a row.
    ASSERT_EQ(m_sys.SaveOnlineUser(m_db, u"member", u"Second-7", u"d@e.f", u"43", u"1", u"guid-1",
                                   m_error),
              1);
    EXPECT_EQ(Int(u"select count(*) from OnlineUser"), 1);
    // The new password was sealed and stored, not just the other fields of the row.
    EXPECT_TRUE(Text(u"select Password from OnlineUser") != sealed);
    EXPECT_TRUE(m_sys.GetOnlineUserPassword(m_db, u"member") == u"Second-7");
    EXPECT_EQ(
        m_sys.SaveOnlineUser(m_db, u"other", kOnlinePassword, u"", u"", u"2", u"guid-2", m_error),
        1);
    EXPECT_EQ(Int(u"select count(*) from OnlineUser"), 2);
    EXPECT_EQ(Column(m_sys.GetOnlineLocUser(m_db, u"guid-2"), u"UserName"),
              (std::vector<CString>{u"other"}));
    // Two rows are stored but only one is listed, and its password column is empty.
    EXPECT_TRUE(Column(m_sys.GetOnlineUser(m_db), u"Password") == std::vector<CString>{u""});

    // Another user's key (or a lost one) opens nothing.
    TempFolder otherConfig;
    setenv("XDG_CONFIG_HOME", otherConfig.path().c_str(), 1);
    EXPECT_TRUE(m_sys.GetOnlineUserPassword(m_db, u"member").IsEmpty());
    // Reading must not create a key: a new one could not open what is stored, and it would hide
    // that the right key is missing.
    EXPECT_FALSE(std::ifstream(otherConfig.file("Lumaro/secret.key")).good());
    // Back to the first folder, where the key changed below is kept.
    setenv("XDG_CONFIG_HOME", m_config.path().c_str(), 1);

    // A key that others may read is refused.
    ASSERT_EQ(chmod(keyPath.c_str(), 0644), 0);
    CString error;
    // Saving stops with -1 and a text that names the mode the file needs, so the user can put it
    // right.
    EXPECT_EQ(m_sys.SaveOnlineUser(m_db, u"member", u"Third-8", u"", u"", u"1", u"guid-1", error),
              -1);
    EXPECT_NE(error.Find(u"mode 0600"), -1) << error;
    // Reading keeps to the same rule: the key itself still fits, but its file mode is enough to
    // refuse it.
    EXPECT_TRUE(m_sys.GetOnlineUserPassword(m_db, u"member").IsEmpty());
}
