#include "MarrowfeldDlg.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QUndoStack>

#include "AccountDialogTemplate.h"
#include "ByteText.h"
#include "DialogAccessibility.h"
#include "DialogBuilder.h"
#include "DialogLayout.h"
#include "FieldText.h"
#include "FindBar.h"
#include "HostListModel.h"
#include "HostListProxy.h"
#include "HostListView.h"
#include "LongValue.h"
#include "MessageBox.h"
#include "ProgramIcon.h"
#include "ResourceIds.h"
#include "SSHHostStore.h"
#include "SaveFailureText.h"
#include "SecretField.h"
#include "WindowSettings.h"

namespace {

// How long a copied password stays on the clipboard.
constexpr std::chrono::seconds kSecretLifetime{30};

template <class Widget>
Widget* Control(const BuiltDialog& built, int id)
{
    auto* widget = qobject_cast<Widget*>(built.Control(id));
    if (widget == nullptr)
        throw std::logic_error("the account dialog's control " + std::to_string(id) + " is of another kind");
    return widget;
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (const IconImage& image : ProgramIconImages())
        icon.addPixmap(QPixmap(image.xpm));
    return icon;
}

} // namespace

CMarrowfeldDlg::CMarrowfeldDlg(std::optional<std::string> directory)
    : store_(std::make_unique<SSHHostStore>(directory)), directory_(std::move(directory)),
      hostModel_(new HostListModel(this)), proxy_(new HostListProxy(hostModel_, this)),
      history_(new QUndoStack(this)), clipboard_(kSecretLifetime)
{
    const BuiltDialog built = BuildDialog(*this, AccountDialogTemplate());
    hostList_ = Control<HostListView>(built, IDC_HOST_LIST);
    serverEdit_ = Control<QLineEdit>(built, IDC_SERVER_EDIT);
    portEdit_ = Control<QLineEdit>(built, IDC_PORT_EDIT);
    userEdit_ = Control<QLineEdit>(built, IDC_USER_EDIT);
    passwordEdit_ = Control<QLineEdit>(built, IDC_PASSWORD_EDIT);
    status_ = Control<QLabel>(built, IDC_STATUS_TEXT);
    status_->setWordWrap(false);
    status_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    hostList_->setModel(proxy_);
    LayOutDialog(*this, built);
    NameFieldsAfterLabels(*this);
    GiveCloseAction(*this);

    // The size of the last run, within the screen; the list's columns are sized from it.
    const WindowSettings kept = ReadWindowSettings();
    if (kept.size.isValid())
        ResizeLaidOut(*this, kept.size.boundedTo(screen()->availableGeometry().size()).expandedTo(minimumSize()));
    if (kept.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    if (kept.sortColumn >= -1 && kept.sortColumn < HostListModel::kColumns) {
        keptSortColumn_ = kept.sortColumn;
        keptSortOrder_ = kept.sortOrder;
    }

    auto* find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    find->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(find);
    connect(find, &QAction::triggered, this, [this] { RunSlot([this] { OpenFind(); }); });
    connect(hostList_, &HostListView::rowClicked, this,
            [this](int row) { RunSlot([this, row] { OnNMClickHostList(row); }); });
    connect(hostList_, &HostListView::rowPicked, this,
            [this](int row) { RunSlot([this, row] { CopyRowToFields(row); }); });
    // One clipboard for the list's cells and the password field.
    connect(hostList_, &HostListView::cellCopied, this, [this](const QString& text, bool secret) {
        secret ? clipboard_.CopySecret(text) : clipboard_.Copy(text);
    });
    connect(new SecretField(passwordEdit_), &SecretField::secretCopied, &clipboard_, &CellClipboard::CopySecret);
    MakeHistoryActions();
    connect(Control<QPushButton>(built, IDC_ADD_BUTTON), &QPushButton::clicked, this,
            [this] { RunSlot([this] { OnBnClickedAdd(); }); });
    connect(Control<QPushButton>(built, IDC_DELETE_BUTTON), &QPushButton::clicked, this,
            [this] { RunSlot([this] { OnBnClickedDelete(); }); });
    connect(Control<QPushButton>(built, IDC_MODIFY_BUTTON), &QPushButton::clicked, this,
            [this] { RunSlot([this] { OnBnClickedModify(); }); });
}

CMarrowfeldDlg::~CMarrowfeldDlg() = default; // nothing is saved here: every change was saved when made

int CMarrowfeldDlg::exec()
{
    OnInitDialog(); // a damaged file throws here, before the dialog shows
    const int result = QDialog::exec();
    if (slotException_)
        std::rethrow_exception(std::exchange(slotException_, nullptr));
    return result;
}

void CMarrowfeldDlg::OnInitDialog()
{
    setWindowIcon(ProgramIcon());

    // The browser starts the program with one argument, the directory of "private_ssh.xml".
    // Without it the store is read from and written to the inherited working directory.
    if (!directory_ || ::chdir(directory_->c_str()) != 0) {
        store_ = std::make_unique<SSHHostStore>(); // works where it is, with no directory to check
        ShowOwnBox("警告", QMessageBox::Warning, "无法设置正确的工作目录!请在浏览器配置菜单中启动该程序");
    }

    // Column widths from the list's width while it is still empty (no scroll bar), once.
    const double width = hostList_->ClientWidth();
    const int serverWidth = static_cast<int>(width * 0.4);
    const int portWidth = static_cast<int>(width * 0.1);
    const int userWidth = static_cast<int>(width * 0.25);
    hostList_->setColumnWidth(0, serverWidth);
    hostList_->setColumnWidth(1, portWidth);
    hostList_->setColumnWidth(2, userWidth);
    hostList_->setColumnWidth(3, userWidth);
    hostList_->setShowGrid(true);

    portEdit_->setText(QStringLiteral("22"));
    hostList_->sortByColumn(keptSortColumn_, keptSortOrder_); // before the first fill, which it sorts

    store_->LoadHosts();
    // A file that is there but cannot be read may hold accounts: the user learns why the list
    // is empty, and the store will not save over it.
    if (const std::error_code why = store_->LoadError())
        ShowOwnBox("错误", QMessageBox::Critical, LoadFailureText(why));
    RefreshHostList();
    hostList_->setFocus(Qt::TabFocusReason); // the first tab stop
}

void CMarrowfeldDlg::RefreshHostList() { hostModel_->SetHosts(store_->host_list_); }

std::vector<std::size_t> CMarrowfeldDlg::SelectedHosts() const
{
    std::vector<std::size_t> hosts;
    for (int row : hostList_->SelectedRows())
        if (const int host = proxy_->SourceRow(row); host >= 0)
            hosts.push_back(static_cast<std::size_t>(host));
    return hosts;
}

void CMarrowfeldDlg::OnNMClickHostList(int row)
{
    // A Ctrl-click that took its row out of a selection of two leaves the other selected:
    // Modify and Delete would act on that one, so the fields show it, not the clicked row.
    const std::vector<int> selected = hostList_->SelectedRows();
    CopyRowToFields(selected.size() == 1 ? selected.front() : row);
}

void CMarrowfeldDlg::CopyRowToFields(int row)
{
    QLineEdit* const fields[] = {serverEdit_, portEdit_, userEdit_, passwordEdit_};
    static const char* const names[] = {"服务器", "端口", "用户名", "密码"};
    const int host = proxy_->SourceRow(row);
    std::vector<std::string> tooLong;
    for (int column = 0; column < 4; ++column)
        if (!FitsField(hostModel_->Text(host, column)))
            tooLong.push_back(names[column]);
    if (!tooLong.empty()) {
        // Empty rather than left as they were: Modify would replace this row with another's values.
        for (QLineEdit* field : fields)
            field->clear();
        ShowOwnBox("警告", QMessageBox::Warning, TooLongText(tooLong));
        return;
    }
    // Row -1, a click below the last row, empties the fields.
    for (int column = 0; column < 4; ++column)
        SetFieldText(*fields[column], hostModel_->Text(host, column));
}

void CMarrowfeldDlg::OpenFind()
{
    if (findBar_ == nullptr) {
        findBar_ = new FindBar(hostList_, this);
        PutAboveList(*this, findBar_);
        connect(findBar_, &FindBar::textChanged, this,
                [this](const QString& text) { RunSlot([this, &text] { Find(text); }); });
        // The count follows the rows, whatever changed them: a find or a sort, or the records,
        // once the proxy has followed them (it removes its rows before the model does).
        connect(proxy_, &QAbstractItemModel::layoutChanged, this, &CMarrowfeldDlg::ShowFindCount);
        connect(hostModel_, &QAbstractItemModel::modelReset, this, &CMarrowfeldDlg::ShowFindCount);
        connect(hostModel_, &QAbstractItemModel::rowsInserted, this, &CMarrowfeldDlg::ShowFindCount);
        connect(hostModel_, &QAbstractItemModel::rowsRemoved, this, &CMarrowfeldDlg::ShowFindCount);
        ShowFindCount();
    }
    findBar_->Open();
}

void CMarrowfeldDlg::Find(const QString& text)
{
    proxy_->SetFindText(text);
    // With no row selected, Down from the find field goes to the first row found, not to the one
    // below where the list's focus was.
    if (!hostList_->selectionModel()->hasSelection())
        hostList_->selectionModel()->clearCurrentIndex();
}

void CMarrowfeldDlg::ShowFindCount() { findBar_->ShowCount(proxy_->rowCount(), hostModel_->rowCount()); }

void CMarrowfeldDlg::keyPressEvent(QKeyEvent* event)
{
    const bool plain = event->modifiers() == Qt::NoModifier ||
                       (event->modifiers() == Qt::KeypadModifier && event->key() == Qt::Key_Enter);
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event); // Esc: reject()
}

void CMarrowfeldDlg::done(int result)
{
    const QHeaderView* header = hostList_->horizontalHeader();
    WriteWindowSettings({isMaximized() ? normalGeometry().size() : size(), isMaximized(),
                         header->sortIndicatorSection(), header->sortIndicatorOrder()});
    QDialog::done(result);
}

void CMarrowfeldDlg::ShowOwnBox(const char* caption, QMessageBox::Icon icon, const std::string& text)
{
    ShowMessageBox({this, QString::fromUtf8(caption), QStringFromBytes(text), icon, QMessageBox::Ok});
}

void CMarrowfeldDlg::RunSlot(const std::function<void()>& slot)
{
    try {
        slot();
    } catch (...) {
        if (!slotException_)
            slotException_ = std::current_exception();
        done(QDialog::Rejected);
    }
}
