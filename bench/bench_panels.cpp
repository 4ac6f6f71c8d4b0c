// The Hotspots and Properties panels with 1000 hotspots, on the real main window with the
// panels shown: a change to one hotspot (an undo and a redo of a new priority, the panels'
// repaint included; with nothing selected, with it selected and with all selected),
// a keystroke in the filter box, and selecting all. Each is set against a reference measured
// in the same run: the same step on a document nobody listens to, or, for the filter, Qt's
// own filter proxy over a plain list of the same 1000 names.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <QApplication>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QTableView>
#include <QUndoStack>

#include "BenchFixtures.h"
#include "BenchSupport.h"
#include "core/AnsiText.h"
#include "core/HotSpotTable.h"
#include "editing/Document.h"
#include "shell/HotSpotsPanel.h"
#include "shell/MainWindow.h"
#include "shell/PropertiesPanel.h"

using namespace hse;

namespace {

constexpr int HotSpots = 1000;

HotSpotDocument Table() {
    HotSpotDocument table;
    std::vector<HotSpotType> recs;
    for (int i = 0; i < HotSpots; ++i) {
        HotSpotType h;
        char name[16];
        std::snprintf(name, sizeof name, "Spot %04d", i);
        h.Name = FixedField(name, NAME_CHARS);
        h.ID = int16_t(i);
        h.Priority = 1;
        h.Enabled = 1;
        h.NumPoints = 5;
        const int x = 10 + (i % 40) * 40, y = 10 + (i / 40) * 40;
        h.Points[0] = {x, y};
        h.Points[1] = {x + 30, y};
        h.Points[2] = {x + 30, y + 30};
        h.Points[3] = {x, y + 30};
        h.Points[4] = {x, y};
        recs.push_back(h);
    }
    AddHotSpots(table, std::move(recs));
    return table;
}

// What is selected while the change is made (its undo and redo keep that selection): nothing,
// the changed hotspot (the Properties panel shows it), or every hotspot (the Properties panel
// shows what they share).
enum class Selected { None, Changed, All };

// The panels' document, its priority changed once so that undo and redo have a step.
struct PanelEditor {
    explicit PanelEditor(Selected selected = Selected::None) : e(1700, 1700) {
        Document& doc = e.window->document();
        doc.replaceContent(Table());
        const HotSpotKey key = doc.keyAt(HotSpots / 2);
        if (selected == Selected::Changed)
            doc.setSelection({key});
        if (selected == Selected::All) {
            HotSpotKeys all;
            for (int i = 0; i < doc.count(); ++i)
                all.insert(doc.keyAt(i));
            doc.setSelection(all);
        }
        HotSpotType h = doc.hotSpot(key);
        h.Priority = 7;
        doc.changeHotSpot(key, h);
        e.window->show();
        QCoreApplication::processEvents();
    }
    HotSpotsPanel& panel() const { return *e.window->hotSpotsPanel(); }
    bench::BenchEditor e;
};

void BM_ChangeBare(benchmark::State& state) {
    Document doc;
    doc.replaceContent(Table());
    const HotSpotKey key = doc.keyAt(HotSpots / 2);
    HotSpotType h = doc.hotSpot(key);
    h.Priority = 7;
    doc.changeHotSpot(key, h);
    for (auto _ : state) {
        doc.undoStack()->undo();
        doc.undoStack()->redo();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ChangeBare)->Unit(benchmark::kMicrosecond);

void BM_ChangeWithPanel(benchmark::State& state) {
    PanelEditor p;
    Document& doc = p.e.window->document();
    for (auto _ : state) {
        doc.undoStack()->undo();
        doc.undoStack()->redo();
        // The panel's repaint of the changed row.
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ChangeWithPanel)->Unit(benchmark::kMicrosecond);

// The same change with the Properties panel showing the hotspot, or all of them.
void BM_ChangeShownInProperties(benchmark::State& state, Selected selected) {
    PanelEditor p(selected);
    Document& doc = p.e.window->document();
    if (!p.e.window->propertiesPanel()->isVisible())
        state.SkipWithError("the Properties panel is not shown");
    for (auto _ : state) {
        doc.undoStack()->undo();
        doc.undoStack()->redo();
        QCoreApplication::processEvents();
    }
    if (p.e.window->propertiesPanel()->priorityEdit()->text() !=
        (selected == Selected::All ? QString() : QStringLiteral("7")))
        state.SkipWithError("the Properties panel did not follow");
}
BENCHMARK_CAPTURE(BM_ChangeShownInProperties, one, Selected::Changed)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ChangeShownInProperties, all, Selected::All)->Unit(benchmark::kMicrosecond);

void BM_FilterReference(benchmark::State& state) {
    QStringList names;
    for (int i = 0; i < HotSpots; ++i)
        names << QStringLiteral("Spot %1").arg(i, 4, 10, QLatin1Char('0'));
    QStringListModel list(names);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&list);
    proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    for (auto _ : state) {
        proxy.setFilterFixedString(QStringLiteral("spot 01"));
        proxy.setFilterFixedString(QStringLiteral("spot 0"));
    }
}
BENCHMARK(BM_FilterReference)->Unit(benchmark::kMicrosecond);

void BM_FilterKeystroke(benchmark::State& state) {
    PanelEditor p;
    QLineEdit* filter = p.panel().filterEdit();
    filter->setText(QStringLiteral("spot 0"));
    QCoreApplication::processEvents();
    for (auto _ : state) {
        // A keystroke and its taking back: two keystrokes, with the table's repaint.
        filter->setText(QStringLiteral("spot 01"));
        QCoreApplication::processEvents();
        filter->setText(QStringLiteral("spot 0"));
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_FilterKeystroke)->Unit(benchmark::kMicrosecond);

HotSpotKeys AllKeys(const Document& doc) {
    HotSpotKeys all;
    for (int i = 0; i < doc.count(); ++i)
        all.insert(doc.keyAt(i));
    return all;
}

void BM_SelectAllBare(benchmark::State& state) {
    Document doc;
    doc.replaceContent(Table());
    const HotSpotKeys all = AllKeys(doc);
    for (auto _ : state) {
        doc.setSelection(all);
        doc.clearSelection();
    }
}
BENCHMARK(BM_SelectAllBare)->Unit(benchmark::kMicrosecond);

void BM_SelectAllWithPanel(benchmark::State& state) {
    PanelEditor p;
    Document& doc = p.e.window->document();
    QTableView* table = p.panel().table();
    for (auto _ : state) {
        // As the user does it: Ctrl+A in the table, which the document follows.
        table->selectAll();
        QCoreApplication::processEvents();
        doc.clearSelection();
        QCoreApplication::processEvents();
    }
    if (doc.selection().size() != 0)
        state.SkipWithError("the selection did not follow");
}
BENCHMARK(BM_SelectAllWithPanel)->Unit(benchmark::kMicrosecond);

class Summary : public bench::FigureReporter {
public:
    void printSummary() const override {
        std::printf("\nthe Hotspots and Properties panels with %d hotspots:\n", HotSpots);
        line("a change to one hotspot", cpuMs("BM_ChangeWithPanel") / 2, cpuMs("BM_ChangeBare") / 2,
             1.0);
        line("... it shown in Properties", cpuMs("BM_ChangeShownInProperties/one") / 2,
             cpuMs("BM_ChangeBare") / 2, 1.0);
        line("... all 1000 selected", cpuMs("BM_ChangeShownInProperties/all") / 2,
             cpuMs("BM_ChangeBare") / 2, 1.0);
        line("a keystroke in the filter", cpuMs("BM_FilterKeystroke") / 2,
             cpuMs("BM_FilterReference") / 2, 5.0);
        line("select all (and clear)", cpuMs("BM_SelectAllWithPanel"), cpuMs("BM_SelectAllBare"),
             20.0);
    }

private:
    static void line(const char* what, double ms, double reference, double budget) {
        if (ms < 0 || reference < 0)
            return;
        std::printf("  %-28s %.3f ms (reference %.4f ms, x%.1f; budget %.0f ms) %s\n", what, ms,
                    reference, reference > 0 ? ms / reference : 0.0, budget,
                    ms <= budget ? "ok" : "OVER BUDGET");
    }
};

}  // namespace

int main(int argc, char** argv) {
    bench::UseOffscreenPlatformUnlessChosen();
    QApplication app(argc, argv);
    Summary summary;
    return bench::RunBenchmarks(argc, argv, summary);
}
