/*
 * Replaces the "$QOR" keys in a form's texts with the current language's texts, in place.
 * TranslateForm() handles the form itself, then its descendants by type, then its actions, and
 * last the texts shared by the whole application. Reads and writes of a text go mostly through
 * translate(), which skips texts without a key, so running it again leaves finished texts alone.
 * Fonts are switched along the way when the language names one.
 */
#include "qor_se/ui/FormTranslation.h"

#include "qor_se/i18n/Localisation.h"
#include "qor_se/i18n/TTranslate.h"
#include "qor_se/ui/LocalizedMessageDlg.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTextEdit>

namespace {

// Setters are called only when the text changes: an unchanged text keeps
// whatever the widget derived from it (a tool tip that follows the action's
// text, a memo's undo history).
template <typename Get, typename Set> void translate(Get get, Set set)
{
    // Both callables run before this function returns, so callers may capture locals and loop
    // counters by reference.
    const QString text = get();
    if (!text.contains(QLatin1String("$QOR")))
        return;
    const QString translated = TranslateText(text);
    if (translated != text)
        set(translated);
}

// Sets the font only when the family really changes, which spares the widget a needless font
// change.
void applyFont(QWidget* w)
{
    QFont f = w->font();
    if (ApplyLanguageFont(f))
        w->setFont(f);
}

void translateHints(QWidget* w)
{
    translate([&] { return w->toolTip(); }, [&](const QString& t) { w->setToolTip(t); });
    translate([&] { return w->statusTip(); }, [&](const QString& t) { w->setStatusTip(t); });
}

void translateAction(QAction* a)
{
    translate([&] { return a->text(); }, [&](const QString& t) { a->setText(t); });
    translate([&] { return a->toolTip(); }, [&](const QString& t) { a->setToolTip(t); });
    translate([&] { return a->statusTip(); }, [&](const QString& t) { a->setStatusTip(t); });
}

// The first matching type decides, and the edit controls return early. A widget of a type not
// listed here gets only its hints translated.
void translateWidget(QWidget* w)
{
    translateHints(w);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        translate([&] { return e->text(); }, [&](const QString& t) { e->setText(t); });
        return;
    }
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        translate([&] { return m->toPlainText(); }, [&](const QString& t) { m->setPlainText(t); });
        applyFont(m);
        return;
    }
    if (auto* m = qobject_cast<QTextEdit*>(w)) {
        translate([&] { return m->toPlainText(); }, [&](const QString& t) { m->setPlainText(t); });
        applyFont(m);
        return;
    }
    if (auto* l = qobject_cast<QLabel*>(w)) {
        translate([&] { return l->text(); }, [&](const QString& t) { l->setText(t); });
        applyFont(l);
    }
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        translate([&] { return b->text(); }, [&](const QString& t) { b->setText(t); });
        applyFont(b);
    }
    else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        translate([&] { return g->title(); }, [&](const QString& t) { g->setTitle(t); });
        applyFont(g);
    }
    else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        // The pages' captions live in the tab bar.
        for (int i = 0; i < tabs->count(); ++i) {
            translate([&] { return tabs->tabText(i); }, [&](const QString& t) { tabs->setTabText(i, t); });
            translate([&] { return tabs->tabToolTip(i); }, [&](const QString& t) { tabs->setTabToolTip(i, t); });
        }
    }
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // The selection is remembered by index, as the item texts may change in the loop, and is
        // put back afterwards.
        const int selected = c->currentIndex();
        for (int i = 0; i < c->count(); ++i)
            translate([&] { return c->itemText(i); }, [&](const QString& t) { c->setItemText(i, t); });
        c->setCurrentIndex(selected);
        applyFont(c);
    }
    else if (auto* d = qobject_cast<QFileDialog*>(w)) {
        translate([&] { return d->windowTitle(); }, [&](const QString& t) { d->setWindowTitle(t); });
        // The filters can only be set as a whole list, so they are translated in a copy and
        // written back together.
        QStringList filters = d->nameFilters();
        for (QString& f : filters)
            f = TranslateText(f);
        d->setNameFilters(filters);
    }
    else if (auto* menu = qobject_cast<QMenu*>(w)) {
        translate([&] { return menu->title(); }, [&](const QString& t) { menu->setTitle(t); });
        // A menu may show actions that belong to another object, so they are reached through the
        // menu. An action met twice does no harm: its keys are already gone the second time.
        for (QAction* a : menu->actions())
            translateAction(a);
    }
}

} // namespace

void TranslateForm(QWidget* form)
{
    translate([&] { return form->windowTitle(); }, [&](const QString& t) { form->setWindowTitle(t); });
    translateHints(form);
    // The form comes first: children that inherit its font then already have the right family, and
    // applyFont() leaves them alone.
    applyFont(form);
    // Setting a text may replace helper objects of a control (a combo box's
    // view, a memo's document layout); guarded pointers skip those that go.
    QList<QPointer<QObject>> objects;
    // The search covers all levels below the form, child dialogs included. The list is complete
    // before the first text is changed.
    for (QObject* o : form->findChildren<QObject*>())
        objects << o;
    for (const QPointer<QObject>& o : objects) {
        if (!o)
            continue;
        if (auto* w = qobject_cast<QWidget*>(o))
            translateWidget(w);
        else if (auto* a = qobject_cast<QAction*>(o))
            translateAction(a);
    }
    // Actions added to the form (and to menus of the menu bar) without being its children.
    for (QAction* a : form->actions())
        translateAction(a);
    // Runs with every form, which costs little once the shared texts hold no more keys.
    TranslateGlobals();
}

QString& ApplicationTitle()
{
    // Created on the first call and shared by all callers. The reference is writable: whoever sets
    // the title may store a key, and TranslateGlobals() replaces it in place.
    static QString title;
    return title;
}

void TranslateGlobals()
{
    ApplicationTitle() = TranslateText(ApplicationTitle());
    TranslateMessageDlgCaptions();
}

// Returns true only when the font was changed, so callers know whether to set it. An empty name
// means the language asks for no font of its own. Only the family is replaced; size and style
// stay.
bool ApplyLanguageFont(QFont& font)
{
    const QString& name = Localisation::LanguageFontName();
    if (name.isEmpty() || font.family() == name)
        return false;
    font.setFamily(name);
    return true;
}
