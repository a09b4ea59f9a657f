/*
 * Builds a Qt dialog window from a dialog model's controls and layout tree, keeps the widgets and
 * the model in step, and hands what the user does to the model. Exec runs Open, which calls Build
 * once: PlaceItem walks the layout, Place makes each control's widget through CreateWidget and
 * Connect, and Build then adds the controls the layout left out, the OK/Cancel/Help box, F1 and
 * the tab order. Widget signals write into DialogControls and call UserChanged, which either ends
 * the window on the model's end request or runs Refresh and ApplyFocus. m_refreshing keeps
 * Refresh's own widget changes from being sent back to the model, and m_closed marks a window that
 * has ended so that later presses do nothing more.
 */
#include "platform/qt/KQtDialogBinder.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLinkButton>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QStyleOption>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/GdiObjects.h"
#include "platform/UiPort.h"
#include "platform/qt/QtBitmapImage.h"
#include "platform/qt/QtText.h"

// The window: Escape and the close box cancel through the model.
class KQtDialogBinder::BoundWindow : public QDialog {
 public:
  // m_binder owns this window through m_window, so the reference lives as long as the window does.
  BoundWindow(KQtDialogBinder& binder, QWidget* parent) : QDialog(parent), m_binder(binder) {}
  // QDialog calls reject for Escape and for the close box; the window is not ended here but
  // through Cancel, which tells the model and then finishes with IDCANCEL.
  void reject() override {
    // A page inside another window: Escape is that window's.
    if (!isWindow()) {
      // A page that Embedded made a plain widget passes the key to the dialog holding it; when the
      // top window is not a QDialog the key is dropped.
      if (auto* top = qobject_cast<QDialog*>(window())) top->reject();
      return;
    }
    m_binder.Cancel();
  }

 protected:
  // A click outside the controls that take the mouse (labels and frames let
  // it through) goes to the model.
  void mousePressEvent(QMouseEvent* event) override {
    DialogControls& controls = m_binder.m_dialog.Controls();
    // With no window mouse handler in the model the press takes QDialog's usual path.
    if (!controls.onWindowMouse) {
      QDialog::mousePressEvent(event);
      return;
    }
    DialogMouse mouse;
    mouse.x = static_cast<int>(event->position().x());
    mouse.y = static_cast<int>(event->position().y());
    // Every button but the right one counts as button 1, the middle button included.
    mouse.button = event->button() == Qt::RightButton ? 2 : 1;
    if (event->modifiers() & Qt::ShiftModifier) mouse.flags |= kDialogMouseShift;
    if (event->modifiers() & Qt::ControlModifier) mouse.flags |= kDialogMouseControl;
    controls.ClickWindow(mouse);
    // Once the model has the click, UserChanged lets it end the dialog or shows what the click
    // changed.
    m_binder.UserChanged();
  }

 private:
  KQtDialogBinder& m_binder;
};

namespace {

// A static text of this many lines or more scrolls.
constexpr long kScrolledTextLines = 30;

// A picture control: shows the model's bitmap and hands it the mouse and keys.
class PictureWidget : public QWidget {
 public:
  // The control is held by reference, so that DialogControl must stay in place in the model for
  // the widget's life; afterEvent runs after each mouse or key event the model took.
  PictureWidget(const DialogControl& control, std::function<void()> afterEvent, QWidget* parent)
      : QWidget(parent), m_control(control), m_afterEvent(std::move(afterEvent)) {
    // A zero or negative size in the model still gives a 1 by 1 widget, e.g. width 0 and height 40
    // give 1 by 40.
    setFixedSize(std::max(control.width, 1), std::max(control.height, 1));
    // Only a picture with a key handler takes the focus, by click or by Tab.
    setFocusPolicy(control.onKey ? Qt::StrongFocus : Qt::NoFocus);
    if (control.inkOnly) {
      // Marks that come and go keep their place: the controls beside them
      // do not move when one is hidden.
      QSizePolicy policy = sizePolicy();
      policy.setRetainSizeWhenHidden(true);
      setSizePolicy(policy);
    }
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // An ink-only picture has no paper of its own; any other is cleared to white first, so one
    // without a bitmap shows blank.
    if (!m_control.inkOnly) painter.fillRect(rect(), Qt::white);
    if (m_control.picture == nullptr) return;
    // The bitmap is converted anew at each paint, so the widget shows whatever the model's picture
    // holds at that moment.
    QImage image = BitmapToQImage(*m_control.picture);
    if (m_control.inkOnly && !image.isNull()) {
      // White is the paper of the picture: the window shows through it.
      image = image.convertToFormat(QImage::Format_ARGB32);
      for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
          // Alpha is masked off before the test: a pixel whose colour bits are all set becomes
          // fully transparent, whatever its alpha was.
          if ((row[x] & 0xFFFFFFu) == 0xFFFFFFu) row[x] = 0;
        }
      }
    }
    painter.drawImage(0, 0, image);
  }
  void mousePressEvent(QMouseEvent* event) override { Mouse(event, false); }
  void mouseDoubleClickEvent(QMouseEvent* event) override { Mouse(event, true); }
  void keyPressEvent(QKeyEvent* event) override {
    int key = event->key();
    // The framework's virtual keys for the keys a picture takes.
    switch (key) {
      case Qt::Key_Left:
        key = 0x25;
        break;
      case Qt::Key_Up:
        key = 0x26;
        break;
      case Qt::Key_Right:
        key = 0x27;
        break;
      case Qt::Key_Down:
        key = 0x28;
        break;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        key = 0x0D;
        break;
      default:
        break;
    }
    const QString text = event->text();
    // Only an event with exactly one UTF-16 unit of text gives a character; keys without text, and
    // a surrogate pair, pass 0.
    const int character = text.size() == 1 ? text.at(0).unicode() : 0;
    // A key the model does not take goes on to QWidget, so keys such as Tab still move the focus.
    if (m_control.onKey && m_control.onKey(key, character)) {
      m_afterEvent();
      return;
    }
    QWidget::keyPressEvent(event);
  }

 private:
  void Mouse(QMouseEvent* event, bool doubleClick) {
    // Without a mouse handler neither the model nor afterEvent is called.
    if (!m_control.onMouse) return;
    DialogMouse mouse;
    mouse.x = static_cast<int>(event->position().x());
    mouse.y = static_cast<int>(event->position().y());
    mouse.button = event->button() == Qt::RightButton ? 2 : 1;
    // Qt sends mousePressEvent for the first click and mouseDoubleClickEvent for the second, so
    // the model sees a press and then a press marked doubleClick.
    mouse.doubleClick = doubleClick;
    if (event->modifiers() & Qt::ShiftModifier) mouse.flags |= kDialogMouseShift;
    if (event->modifiers() & Qt::ControlModifier) mouse.flags |= kDialogMouseControl;
    m_control.onMouse(mouse);
    m_afterEvent();
  }

  const DialogControl& m_control;
  std::function<void()> m_afterEvent;
};

// A caption shown where no buddy takes its mnemonic: "&&" is an ampersand,
// a single '&' only marks the letter after it.
QString WithoutMnemonic(const std::string& caption) {
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    // A '&' is dropped and the character after it is kept whatever it is, so "A&&B&C" gives
    // "A&BC"; a '&' at the very end has nothing after it and stays.
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    out += caption[i];
  }
  return ToQString(out);
}

// Captions written for a fixed-width button pad with runs of blanks where
// the text should break; a wrapping button needs single spaces.
QString Squeezed(const std::string& caption) { return ToQString(caption).simplified(); }

// Up and down arrows that step the model: a spin box without a value of its
// own (the arrows, the arrow keys and the wheel step). Only the arrows show:
// the value they step stands in a control of its own beside them, so an
// empty text field here would only look like a box that lost its number.
class StepArrows : public QAbstractSpinBox {
 public:
  StepArrows(QWidget* parent, std::function<void(int)> step)
      : QAbstractSpinBox(parent), m_step(std::move(step)) {
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setFrame(false);
    // The line edit is made read-only as well as hidden, so nothing typed can reach it even if it
    // shows.
    lineEdit()->setReadOnly(true);
    lineEdit()->setVisible(false);
    setFixedWidth(ArrowsWidth());
  }
  void stepBy(int steps) override {
    // Any step count, a page step or several wheel notches included, reaches the model as a single
    // +1 or -1; zero steps send nothing.
    if (steps != 0 && m_step) m_step(steps > 0 ? 1 : -1);
  }

 protected:
  // Both arrows stay enabled: this box has no value and so no limits, and the model decides what a
  // step at its ends does.
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
  void resizeEvent(QResizeEvent* event) override {
    QAbstractSpinBox::resizeEvent(event);
    // The line edit is hidden again after every resize, once the base class has laid it out.
    lineEdit()->setVisible(false);
  }

 private:
  // The width of the style's arrow buttons alone.
  int ArrowsWidth() const {
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    // The up arrow is measured in a box 200 pixels wide of the usual height; its width, at least
    // 12, plus 2 is the widget's width, e.g. an arrow 16 wide gives 18.
    option.rect = QRect(0, 0, 200, sizeHint().height());
    const QRect up = style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, this);
    return std::max(up.width(), 12) + 2;
  }

  std::function<void(int)> m_step;
};

// Hands the characters typed into a list to the model's type-ahead; keys
// without text (arrows, Enter, Escape) stay the list's own.
class TypeAhead : public QObject {
 public:
  // typed answers whether the model took the character; focused may be empty.
  TypeAhead(QObject* parent, std::function<bool(int)> typed, std::function<void()> focused)
      : QObject(parent), m_typed(std::move(typed)), m_focused(std::move(focused)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A focus-in tells the model which control has the focus and then goes on to the watched
    // object as usual.
    if (event->type() == QEvent::FocusIn && m_focused) m_focused();
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Only one printable character without Ctrl or Alt is offered; returning false leaves every
    // other key to the widget.
    if (text.size() != 1 || !text[0].isPrint() ||
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
      return false;
    const char16_t c = text[0].unicode();
    // Characters outside ASCII are never offered; one the model refuses goes on to the widget, and
    // one it takes is eaten.
    return c < 128 && m_typed(static_cast<int>(c));
  }

 private:
  std::function<bool(int)> m_typed;
  std::function<void()> m_focused;
};

// The rows of a table: each item's fields are separated by tabs (a leading
// tab stands for no field); the columns are as wide as their widest field.
void FillTable(QTreeWidget& table, const std::vector<std::string>& items) {
  // The table is emptied first, so a call with the model's new items replaces every row.
  table.clear();
  QList<QTreeWidgetItem*> rows;
  for (const std::string& item : items) {
    QStringList fields = ToQString(item).split(u'\t');
    // split gives an empty first field for a leading tab, which is dropped: "\tC\t4" gives the
    // fields "C" and "4".
    if (!fields.isEmpty() && fields.front().isEmpty() && item.starts_with('\t')) fields.removeFirst();
    for (QString& field : fields) field = field.trimmed();
    rows.push_back(new QTreeWidgetItem(fields));
  }
  table.addTopLevelItems(rows);
  // Widths are measured once all the rows are in.
  for (int column = 0; column < table.columnCount(); ++column) table.resizeColumnToContents(column);
}

// The caret row and the chosen rows of a list as the model has them.
void ShowListChoice(QAbstractItemView& view, const DialogControl& control) {
  QItemSelectionModel& selection = *view.selectionModel();
  const QAbstractItemModel& model = *view.model();
  // control.value is taken as the caret row.
  const QModelIndex caret = model.index(control.value, 0);
  if (!control.multiple) {
    // A single-choice list makes the caret row its only chosen row.
    selection.setCurrentIndex(caret, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return;
  }
  // In a multiple-choice list the caret moves without touching the choice, which is then replaced
  // as a whole by the model's rows; rows outside the list are skipped.
  selection.setCurrentIndex(caret, QItemSelectionModel::NoUpdate);
  QItemSelection chosen;
  for (int row : control.selection) {
    const QModelIndex index = model.index(row, 0);
    if (index.isValid()) chosen.select(index, index);
  }
  selection.select(chosen, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Every other role, kCloses included, maps to an action button; Build only asks for the three
// roles InButtonBox admits.
QDialogButtonBox::ButtonRole BoxRole(DialogButtonRole role) {
  switch (role) {
    case DialogButtonRole::kOk:
      return QDialogButtonBox::AcceptRole;
    case DialogButtonRole::kCancel:
      return QDialogButtonBox::RejectRole;
    case DialogButtonRole::kHelp:
      return QDialogButtonBox::HelpRole;
    default:
      return QDialogButtonBox::ActionRole;
  }
}

// Only OK, Cancel and Help buttons go into the box at the foot of the window; every other control
// is placed through the layout or after it.
bool InButtonBox(const DialogControl& control) {
  return control.IsButton() &&
         (control.role == DialogButtonRole::kOk || control.role == DialogButtonRole::kCancel ||
          control.role == DialogButtonRole::kHelp);
}

}  // namespace

// The window is made at once, before Build: a dialog over parent, unless Embedded turns it into a
// plain widget.
KQtDialogBinder::KQtDialogBinder(KModalDialog& dialog, QWidget* parent)
    : m_dialog(dialog), m_window(std::make_unique<BoundWindow>(*this, parent)) {}

KQtDialogBinder::~KQtDialogBinder() = default;

std::unique_ptr<KQtDialogBinder> KQtDialogBinder::Embedded(KModalDialog& dialog, QWidget* parent) {
  auto binder = std::make_unique<KQtDialogBinder>(dialog, parent);
  // Qt::Widget makes the QDialog a child widget that can sit inside another window; its reject
  // then hands Escape to that window.
  binder->m_window->setWindowFlags(Qt::Widget);
  binder->m_window->setSizeGripEnabled(false);
  return binder;
}

bool KQtDialogBinder::TakeValues() {
  // When the model refuses its values the window shows what the refusal changed and takes the
  // focus the model asked for; accepted values leave the window as it is.
  const bool taken = m_dialog.OnOK();
  if (!taken) {
    Refresh();
    ApplyFocus();
  }
  return taken;
}

void KQtDialogBinder::CancelValues() { m_dialog.OnCancel(); }

QDialog& KQtDialogBinder::Window() { return *m_window; }

QWidget* KQtDialogBinder::WidgetOf(UINT id) const {
  // Null for an id with no placed widget: Place relies on this to place each control once.
  const auto it = m_widgets.find(id);
  return it == m_widgets.end() ? nullptr : it->second;
}

// Each widget is made with the window as its parent, which owns and deletes it; the caller places
// the widget in the layout.
QWidget* KQtDialogBinder::CreateWidget(const DialogControl& control) {
  QWidget* widget = nullptr;
  const QString caption = ToQString(control.caption);
  switch (control.kind) {
    case DialogControlKind::kEdit:
    case DialogControlKind::kNumber:
    case DialogControlKind::kReal: {
      auto* edit = new QLineEdit(m_window.get());
      // A negative maxChars means no limit for a text field.
      if (control.kind == DialogControlKind::kEdit && control.maxChars >= 0)
        edit->setMaxLength(control.maxChars);
      // Number and real fields are at most eight digit widths wide.
      if (control.kind != DialogControlKind::kEdit)
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(u'0') * 8);
      if (control.kind == DialogControlKind::kEdit) {
        // Wide enough for a typical entry: its limit, or a long line without one.
        const int chars = control.maxChars < 0 ? 48 : std::clamp(control.maxChars, 16, 40);
        edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * chars);
      }
      widget = edit;
      break;
    }
    case DialogControlKind::kCheck:
      widget = new QCheckBox(caption, m_window.get());
      break;
    case DialogControlKind::kRadio: {
      auto* radio = new QRadioButton(caption, m_window.get());
      // Radio buttons with the same groupFirst share one group, made with the group's first
      // button; the group keeps them exclusive except while Refresh runs.
      QButtonGroup*& group = m_radioGroups[control.groupFirst];
      if (group == nullptr) group = new QButtonGroup(m_window.get());
      group->addButton(radio);
      widget = radio;
      break;
    }
    case DialogControlKind::kCombo: {
      auto* combo = new QComboBox(m_window.get());
      for (const std::string& item : control.items) combo->addItem(ToQString(item));
      widget = combo;
      break;
    }
    case DialogControlKind::kList: {
      QAbstractItemView* view = nullptr;
      // A list with column headings becomes a table, any other a plain list.
      if (!control.columns.empty()) {
        // A table: one column a field, under headings that scroll with it.
        auto* table = new QTreeWidget(m_window.get());
        table->setRootIsDecorated(false);
        table->setUniformRowHeights(true);
        table->setAllColumnsShowFocus(true);
        QStringList headings;
        for (const std::string& heading : control.columns) headings << ToQString(heading);
        table->setHeaderLabels(headings);
        FillTable(*table, control.items);
        view = table;
      } else {
        auto* list = new QListWidget(m_window.get());
        for (const std::string& item : control.items) list->addItem(ToQString(item));
        view = list;
      }
      // Several rows: a click chooses one, Ctrl adds or removes a row, Shift
      // takes the run from the caret row.
      if (control.multiple) view->setSelectionMode(QAbstractItemView::ExtendedSelection);
      widget = view;
      break;
    }
    case DialogControlKind::kStatic: {
      // A static shows without mnemonic markers; a form label gets its full caption back when
      // PlaceItem gives it a buddy.
      auto* label = new QLabel(WithoutMnemonic(control.caption), m_window.get());
      int widest = 0;
      // The other captions the model lists are measured so that the label is at least as wide as
      // the widest of them.
      for (const std::string& caption : control.items)
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(WithoutMnemonic(caption)));
      if (widest > 0) label->setMinimumWidth(widest);
      widget = label;
      break;
    }
    case DialogControlKind::kIcon: {
      auto* icon = new QLabel(m_window.get());
      // The icon is the style's question icon at the style's message-box icon size.
      const int size = m_window->style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
      icon->setPixmap(m_window->style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(size, size));
      icon->setAlignment(Qt::AlignTop);
      widget = icon;
      break;
    }
    case DialogControlKind::kGroup:
      widget = new QGroupBox(caption, m_window.get());
      break;
    case DialogControlKind::kPicture:
      // Events the picture hands the model end in UserChanged, like any other change the user
      // makes.
      widget = new PictureWidget(
          control, [this] { UserChanged(); }, m_window.get());
      break;
    case DialogControlKind::kSpin: {
      const UINT id = control.id;
      widget = new StepArrows(m_window.get(), [this, id](int delta) {
        // A step that arrives while Refresh sets widgets is ignored, so the model is not stepped
        // by its own refresh.
        if (m_refreshing) return;
        m_dialog.Controls().Step(id, delta);
        UserChanged();
      });
      break;
    }
    case DialogControlKind::kProgress: {
      auto* bar = new QProgressBar(m_window.get());
      // The bar shows no text; Refresh later sets only its value, never its range.
      bar->setRange(control.minimum, control.maximum);
      bar->setValue(control.value);
      bar->setTextVisible(false);
      widget = bar;
      break;
    }
    case DialogControlKind::kButton:
      if (control.role == DialogButtonRole::kCloses) {
        // A choice that closes the dialog: a large button whose text wraps.
        widget = new QCommandLinkButton(Squeezed(control.caption), m_window.get());
      } else {
        auto* button = new QPushButton(caption, m_window.get());
        // No button becomes the default by taking the focus; only the OK button is the default,
        // which Enter presses.
        button->setAutoDefault(false);
        if (control.role == DialogButtonRole::kOk) button->setDefault(true);
        widget = button;
      }
      break;
  }
  // The name is "control" followed by the id, e.g. id 5 gives "control5".
  widget->setObjectName(QStringLiteral("control%1").arg(control.id));
  m_widgets[control.id] = widget;
  // The caption and items the widget was made with are kept, so RefreshShape changes a widget only
  // where the model's differ.
  m_shownCaptions[control.id] = control.caption;
  m_shownItems[control.id] = control.items;
  Connect(control, widget);
  return widget;
}

void KQtDialogBinder::Connect(const DialogControl& control, QWidget* widget) {
  const UINT id = control.id;
  // The handlers keep a reference to the model's controls, which must therefore outlive the
  // widgets.
  DialogControls& state = m_dialog.Controls();
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    // textEdited is sent only for the user's typing, not for Refresh's setText, so no m_refreshing
    // test is needed.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [this, &state, id](const QString& text) {
      state.SetText(id, FromQString(text));
      UserChanged();
    });
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !control.IsButton()) {
    // Checks and radios report their new state; clicked is not sent by Refresh's setChecked or
    // setCheckState.
    QObject::connect(button, &QAbstractButton::clicked, button, [this, &state, id](bool checked) {
      state.SetChecked(id, checked ? 1 : 0);
      UserChanged();
    });
  } else if (button) {
    // Push buttons, OK, Cancel and Help included, all go through Press.
    QObject::connect(button, &QAbstractButton::clicked, button, [this, id] { Press(id); });
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    // activated is sent only for the user's choice, not for Refresh's setCurrentIndex.
    QObject::connect(combo, &QComboBox::activated, combo, [this, &state, id](int index) {
      state.Select(id, index);
      UserChanged();
    });
    if (control.onType) {
      combo->installEventFilter(new TypeAhead(
          combo,
          [this, &state, id](int character) {
            const bool taken = state.TypeChar(id, character);
            if (taken) UserChanged();
            return taken;
          },
          [&state, id] { state.Focus(id); }));
      // With the list dropped down the keys go to the list, whose own search
      // would choose the first row that begins with the letter ("Gb" for G):
      // the model's type-ahead answers them there too, and the open list
      // follows the row it chose.
      QAbstractItemView* list = combo->view();
      list->installEventFilter(new TypeAhead(list,
                                             [this, &state, id, combo, list](int character) {
                                               const bool taken = state.TypeChar(id, character);
                                               if (!taken) return false;
                                               UserChanged();
                                               // The open list's current row follows the index the
                                               // model chose, so its highlight moves with it.
                                               if (combo->currentIndex() >= 0)
                                                 list->setCurrentIndex(
                                                     combo->model()->index(combo->currentIndex(), 0));
                                               return true;
                                             },
                                             {}));
    }
  } else if (auto* view = qobject_cast<QAbstractItemView*>(widget);
             view != nullptr && control.kind == DialogControlKind::kList) {
    QItemSelectionModel* selection = view->selectionModel();
    if (control.multiple) {
      // The caret row and the chosen rows go to the model together, once
      // both have settled (a click moves the caret, then the choice).
      const auto chosen = [this, &state, id, selection] {
        if (m_refreshing) return;
        std::vector<int> rows;
        for (const QModelIndex& index : selection->selectedRows()) rows.push_back(index.row());
        std::sort(rows.begin(), rows.end());
        // The caret is -1 when the view has no current row.
        const int caret = selection->currentIndex().isValid() ? selection->currentIndex().row() : -1;
        const DialogControl* shown = state.Find(id);
        // A change that leaves the model's rows and caret as they are is not sent again, e.g. the
        // second of the two signals a single click gives.
        if (shown != nullptr && shown->selection == rows && shown->value == caret) return;
        state.SelectRows(id, rows, caret);
        UserChanged();
      };
      QObject::connect(selection, &QItemSelectionModel::selectionChanged, view, chosen);
      QObject::connect(selection, &QItemSelectionModel::currentChanged, view, chosen);
    } else {
      QObject::connect(selection, &QItemSelectionModel::currentChanged, view,
                       [this, &state, id](const QModelIndex& current) {
                         if (m_refreshing) return;
                         // No current row sends -1.
                         state.Select(id, current.isValid() ? current.row() : -1);
                         UserChanged();
                       });
    }
    if (control.onDoubleClick) {
      QObject::connect(view, &QAbstractItemView::doubleClicked, view,
                       [this, &state, id](const QModelIndex& index) {
                         // A double click outside every row is not sent.
                         if (m_refreshing || !index.isValid()) return;
                         state.DoubleClick(id, index.row());
                         UserChanged();
                       });
    }
  }
}

QWidget* KQtDialogBinder::Place(UINT id) {
  // Null for an id placed already or unknown to the model; every caller skips a null, so each
  // control shows once whatever the layout names.
  if (WidgetOf(id) != nullptr) return nullptr;  // placed once only
  const DialogControl* control = m_dialog.Controls().Find(id);
  if (control == nullptr) return nullptr;
  QWidget* widget = CreateWidget(*control);
  // The order of placing is the reading order, which Build turns into the tab order.
  m_readingOrder.push_back(widget);
  // A page of text longer than the screen holds (a help page's key list)
  // scrolls inside the window, which then fits the screen; its columns line
  // up in a fixed-pitch font.
  if (control->kind == DialogControlKind::kStatic &&
      std::count(control->caption.begin(), control->caption.end(), '\n') >= kScrolledTextLines) {
    auto* label = static_cast<QLabel*>(widget);
    label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* scroll = new QScrollArea(m_window.get());
    scroll->setWidget(label);
    scroll->setWidgetResizable(true);
    const QScreen* screen =
        m_window->screen() != nullptr ? m_window->screen() : QGuiApplication::primaryScreen();
    // With no screen known, the room is taken as 1024 by 768.
    const QRect room = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSize wanted = label->sizeHint();
    const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // On a screen with 1000 pixels of room and a text 900 high, the area is 600 high at least and
    // 700 at most; its width is the text's plus the scroll bar and 4 pixels, up to nine tenths of
    // the room's width.
    scroll->setMinimumSize(std::min(wanted.width() + bar + 4, room.width() * 9 / 10),
                           std::min(room.height() * 6 / 10, wanted.height()));
    scroll->setMaximumHeight(room.height() * 7 / 10);
    // The scroll area goes into the layout, while m_widgets keeps the label, so Refresh and
    // WidgetOf still reach the text itself.
    return scroll;
  }
  return widget;
}

void KQtDialogBinder::PlaceItem(const DialogLayoutItem& item, QBoxLayout& into) {
  using Kind = DialogLayoutItem::Kind;
  switch (item.kind) {
    case Kind::kControl:
      // An id placed already adds nothing here.
      if (QWidget* widget = Place(item.id)) into.addWidget(widget);
      return;
    case Kind::kStretch:
      into.addStretch(1);
      return;
    case Kind::kColumn:
    case Kind::kRow: {
      auto* layout = item.kind == Kind::kRow ? static_cast<QBoxLayout*>(new QHBoxLayout)
                                             : static_cast<QBoxLayout*>(new QVBoxLayout);
      // Nested rows and columns have no margins of their own, so only the window's margins show.
      layout->setContentsMargins(0, 0, 0, 0);
      into.addLayout(layout);
      for (const DialogLayoutItem& child : item.children) PlaceItem(child, *layout);
      return;
    }
    case Kind::kGrid: {
      auto* grid = new QGridLayout;
      grid->setContentsMargins(0, 0, 0, 0);
      into.addLayout(grid);
      int r = 0;
      for (const DialogLayoutItem& row : item.children) {
        // A grid child that is not a row is taken as a row of one cell.
        const std::vector<DialogLayoutItem> cells =
            row.kind == Kind::kRow ? row.children : std::vector<DialogLayoutItem>{row};
        for (size_t c = 0; c < cells.size(); ++c) {
          const DialogLayoutItem& cell = cells[c];
          const int column = static_cast<int>(c);
          // A stretch cell leaves its column empty in that row.
          if (cell.kind == Kind::kStretch) continue;
          if (cell.kind == Kind::kControl) {
            QWidget* widget = Place(cell.id);
            if (widget == nullptr) continue;
            // A text field fills its cell; anything else stands centred in
            // it, under the centre of its column's heading.
            const bool fills = qobject_cast<QLineEdit*>(widget) != nullptr ||
                               qobject_cast<QComboBox*>(widget) != nullptr ||
                               qobject_cast<QAbstractItemView*>(widget) != nullptr;
            grid->addWidget(widget, r, column, fills ? Qt::Alignment() : Qt::AlignCenter);
            continue;
          }
          // Any other kind of cell is laid out in a box of its own inside its cell.
          auto* holder = new QHBoxLayout;
          holder->setContentsMargins(0, 0, 0, 0);
          grid->addLayout(holder, r, column);
          PlaceItem(cell, *holder);
        }
        // r counts every child, so a row of nothing but stretches still takes a grid row.
        ++r;
      }
      return;
    }
    case Kind::kBox: {
      auto* box = qobject_cast<QGroupBox*>(Place(item.id));
      auto* layout = new QVBoxLayout;
      // When Place gives no group box, the children are laid out in a plain column without a
      // frame.
      if (box != nullptr) {
        box->setLayout(layout);
        into.addWidget(box);
      } else {
        into.addLayout(layout);
      }
      for (const DialogLayoutItem& child : item.children) PlaceItem(child, *layout);
      return;
    }
    case Kind::kForm:
    case Kind::kField: {
      auto* form = new QFormLayout;
      into.addLayout(form);
      const std::vector<DialogLayoutItem> fields =
          item.kind == Kind::kForm ? item.children : std::vector<DialogLayoutItem>{item};
      for (const DialogLayoutItem& field : fields) {
        auto* label = qobject_cast<QLabel*>(Place(field.id));
        // The label is placed before its field, so it comes first in the reading order.
        QWidget* widget = Place(field.fieldId);
        if (label != nullptr && widget != nullptr) {
          // The label's mnemonic takes the focus to its field.
          label->setText(ToQString(m_dialog.Controls().Find(field.id)->caption));
          label->setBuddy(widget);
        }
        form->addRow(label, widget);
      }
      return;
    }
  }
}

void KQtDialogBinder::Build() {
  // Runs once; Open calls it on each open, so a reopened binder keeps its widgets.
  if (m_built) return;
  m_built = true;
  const DialogControls& controls = m_dialog.Controls();
  m_window->setWindowTitle(ToQString(controls.Title()));
  // Only a window of its own gets a size grip.
  if (m_window->isWindow()) m_window->setSizeGripEnabled(true);
  auto* top = new QVBoxLayout(m_window.get());
  PlaceItem(m_dialog.Layout(), *top);
  // A control the layout does not name still gets its place.
  for (const DialogControl& control : controls.All()) {
    if (!InButtonBox(control) && WidgetOf(control.id) == nullptr) {
      if (QWidget* widget = Place(control.id)) top->addWidget(widget);
    }
  }
  auto* buttons = new QDialogButtonBox(m_window.get());
  for (const DialogControl& control : controls.All()) {
    if (!InButtonBox(control)) continue;
    QWidget* widget = Place(control.id);
    // The box orders its buttons by role, as the platform's style does.
    if (auto* button = qobject_cast<QPushButton*>(widget)) buttons->addButton(button, BoxRole(control.role));
  }
  top->addWidget(buttons);
  // F1 opens the dialog's help page, as its Help button does.
  for (const DialogControl& control : controls.All()) {
    // Only the first Help button gets F1.
    if (!control.IsButton() || control.role != DialogButtonRole::kHelp) continue;
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F1), m_window.get());
    shortcut->setContext(Qt::WindowShortcut);
    const UINT id = control.id;
    QObject::connect(shortcut, &QShortcut::activated, m_window.get(), [this, id] { Press(id); });
    break;
  }
  // Tab order: reading order, then the button row in the order it shows.
  std::vector<QWidget*> order;
  for (QWidget* widget : m_readingOrder) {
    // Widgets that take no focus are left out, and so are the box's buttons, which follow in the
    // order the box shows them.
    if (widget->focusPolicy() != Qt::NoFocus && widget->parentWidget() != buttons) order.push_back(widget);
  }
  for (QAbstractButton* button : buttons->buttons()) order.push_back(button);
  // Each call links one pair: A, B, C give A before B and B before C.
  for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void KQtDialogBinder::RefreshShape(const DialogControl& control, QWidget* widget) {
  // Visibility is set only once the window is built, and only where it differs from the model's.
  if (widget->isVisibleTo(m_window.get()) != control.visible && m_built) widget->setVisible(control.visible);
  if (widget->isEnabled() != control.enabled) widget->setEnabled(control.enabled);
  // Captions and entries the model changed since the window showed them.
  std::string& shownCaption = m_shownCaptions[control.id];
  if (shownCaption != control.caption) {
    shownCaption = control.caption;
    if (auto* label = qobject_cast<QLabel*>(widget);
        label != nullptr && control.kind == DialogControlKind::kStatic) {
      // A form label that has a buddy keeps the '&' for its mnemonic; any other shows without it.
      label->setText(label->buddy() != nullptr ? ToQString(control.caption)
                                               : WithoutMnemonic(control.caption));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      button->setText(ToQString(control.caption));
    } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
      box->setTitle(ToQString(control.caption));
    }
  }
  std::vector<std::string>& shownItems = m_shownItems[control.id];
  // Only combos and lists have items that change; new items replace every entry, and Refresh sets
  // the chosen row again after this.
  if ((control.kind == DialogControlKind::kCombo || control.kind == DialogControlKind::kList) &&
      shownItems != control.items) {
    shownItems = control.items;
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      combo->clear();
      for (const std::string& item : control.items) combo->addItem(ToQString(item));
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
      list->clear();
      for (const std::string& item : control.items) list->addItem(ToQString(item));
    } else if (auto* table = qobject_cast<QTreeWidget*>(widget)) {
      FillTable(*table, control.items);
    }
  }
}

void KQtDialogBinder::Refresh() {
  m_refreshing = true;
  // An exclusive group refuses to uncheck its checked button, so the model's choice could neither
  // move nor be cleared while values are set one button at a time.
  for (auto& [id, group] : m_radioGroups) group->setExclusive(false);
  const QString title = ToQString(m_dialog.Controls().Title());
  if (m_window->windowTitle() != title) m_window->setWindowTitle(title);
  for (const DialogControl& control : m_dialog.Controls().All()) {
    QWidget* widget = WidgetOf(control.id);
    if (widget == nullptr) continue;
    RefreshShape(control, widget);
    if (control.kind == DialogControlKind::kPicture) {
      // A picture the model laid out anew (another picture mode) changes size.
      const QSize size(std::max(control.width, 1), std::max(control.height, 1));
      // Only a change of size resizes the widget, and the window follows only once built.
      if (widget->size() != size) {
        widget->setFixedSize(size);
        if (m_built) m_window->adjustSize();
      }
      // A picture is repainted at every refresh, since its bitmap may change without any change of
      // size.
      widget->update();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      const QString text = ToQString(control.text);
      if (edit->text() != text) edit->setText(text);
    } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
      // Value 2 is the mixed state; any other non-zero value checks the box.
      check->setCheckState(control.value == 2 ? Qt::PartiallyChecked
                           : control.value    ? Qt::Checked
                                              : Qt::Unchecked);
    } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
      radio->setChecked(control.value != 0);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      // A value of -1 leaves the combo with no current item.
      combo->setCurrentIndex(control.value);
    } else if (auto* view = qobject_cast<QAbstractItemView*>(widget);
               view != nullptr && control.kind == DialogControlKind::kList) {
      ShowListChoice(*view, control);
    } else if (auto* bar = qobject_cast<QProgressBar*>(widget)) {
      if (bar->value() != control.value) bar->setValue(control.value);
    } else if (auto* label = qobject_cast<QLabel*>(widget);
               label && control.kind == DialogControlKind::kStatic) {
      // A handler may change what a text says.
      const QString caption = WithoutMnemonic(control.caption);
      // A buddy label keeps the text RefreshShape set, '&' included.
      if (label->buddy() == nullptr && label->text() != caption) label->setText(caption);
    }
  }
  for (auto& [id, group] : m_radioGroups) group->setExclusive(true);
  m_refreshing = false;
}

void KQtDialogBinder::UserChanged() {
  // A change handler may have changed other controls (typing a custom text
  // chooses its radio button), or ended the dialog.
  if (const int code = m_dialog.TakeEndRequest(); code != 0 && !m_closed) {
    // An end with IDCANCEL tells the model it was cancelled before the window closes; any other
    // code finishes at once.
    if (code == IDCANCEL) m_dialog.OnCancel();
    Finish(code);
    return;
  }
  Refresh();
  ApplyFocus();
}

void KQtDialogBinder::ApplyFocus() {
  // The model's focus request is taken once; an id without a widget moves nothing.
  QWidget* widget = WidgetOf(m_dialog.TakeFocusRequest());
  if (widget == nullptr) return;
  widget->setFocus(Qt::OtherFocusReason);
  // A text field that takes the focus has all its text selected, so typing replaces it.
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->selectAll();
}

void KQtDialogBinder::Open() {
  Build();
  // m_closed is cleared so that Press and UserChanged act again on a binder opened anew.
  m_closed = false;
  m_dialog.OnInitDialog();
  if (const int code = m_dialog.TakeEndRequest(); code != 0) {
    // The dialog ended while it opened (an internal failure).
    m_closed = true;
    // m_openEnd keeps the code for Exec, which returns it without showing the window.
    m_openEnd = code;
    return;
  }
  Refresh();
  ApplyFocus();
}

void KQtDialogBinder::Finish(int code) {
  // m_closed is set before done, so Press and UserChanged act no more for this window.
  m_closed = true;
  m_window->done(code);
}

void KQtDialogBinder::Cancel() {
  m_dialog.OnCancel();
  Finish(IDCANCEL);
}

bool KQtDialogBinder::Press(UINT id) {
  const DialogControl* control = m_dialog.Controls().Find(id);
  // For an unknown id or a control that is not a button, nothing happens and the answer is whether
  // the window has ended.
  if (control == nullptr || !control->IsButton() || m_closed) return m_closed;
  if (control->role == DialogButtonRole::kOk) {
    // OnOK decides: only true ends the window with IDOK.
    if (m_dialog.OnOK()) {
      Finish(IDOK);
    } else {
      UserChanged();  // a refusal, or an end with another code
    }
    return m_closed;
  }
  if (control->role == DialogButtonRole::kCancel) {
    Cancel();
    return true;
  }
  // A non-zero code from the model ends the window with that code; zero keeps it open and shows
  // what the press changed.
  const int code = m_dialog.PressButton(id);
  if (code != 0) {
    Finish(code);
    return true;
  }
  UserChanged();
  return m_closed;
}

int KQtDialogBinder::Exec() {
  Open();
  // A dialog that ended while it opened is never shown.
  if (m_closed) return m_openEnd;
  const int code = m_window->exec();
  // Closed by the window system without a button: as Cancel.
  if (!m_closed) {
    m_dialog.OnCancel();
    return IDCANCEL;
  }
  return code;
}

int KQtDialogBinder::Run(KModalDialog& dialog, QWidget* parent) {
  // The binder, and with it the window and its widgets, lives only until Run returns.
  KQtDialogBinder binder(dialog, parent);
  return binder.Exec();
}
