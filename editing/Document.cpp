#include "editing/Document.h"

#include "core/HotSpotTypes.h"
#include "editing/HotSpotCommands.h"

namespace hse {

Document::Document(QObject* parent) : QObject(parent) {
    SetArea(data_, DESIGN_AREA);
    connect(&undo_, &QUndoStack::cleanChanged, this, &Document::updateModified);
    connect(&undo_, &QUndoStack::indexChanged, this, [this] {
        if (!pushing_)
            emit historyStepped();
    });
}

Document::~Document() {
    // The commands refer to this document; they go before its table does.
    undo_.clear();
}

void Document::push(QUndoCommand* command) {
    pushing_ = true;
    undo_.push(command);
    pushing_ = false;
    updateModified();
}

void Document::addHotSpot(const HotSpotType& rec, Addition addition) {
    push(new AddHotSpotCommand(*this, rec, addition));
}

void Document::changeHotSpot(int index, const HotSpotType& rec, Merge merge) {
    if (index < 0 || index >= count())
        return;
    push(new ChangeHotSpotCommand(*this, index, rec, merge));
}

void Document::deleteHotSpot(int index) {
    if (index < 0 || index >= count())
        return;
    push(new DeleteHotSpotCommand(*this, index));
}

void Document::endMerge() {
    const int top = undo_.index() - 1;
    if (top < 0)
        return;
    // Only change steps merge; the stack holds nothing else that could take a change in.
    if (auto* change =
            dynamic_cast<ChangeHotSpotCommand*>(const_cast<QUndoCommand*>(undo_.command(top))))
        change->endMerge();
}

void Document::cancelDrag(int index, const HotSpotType& start) {
    if (index < 0 || index >= count())
        return;
    // The change back merges into the drag's step, which then changes nothing and is dropped.
    // Should there be no drag step to merge into, it stays a step of its own.
    auto* back = new ChangeHotSpotCommand(*this, index, start, Merge::Drag);
    back->cancelsMerge();
    push(back);
}

void Document::clearHotSpots() {
    push(new ClearHotSpotsCommand(*this));
}

void Document::loadImage(const QImage& previous, const QImage& picture, AreaSize area,
                         const std::string& imagePath, TableOnLoad table) {
    push(new LoadImageStep(*this, previous, {picture, area, imagePath},
                           table == TableOnLoad::Clear));
}

void Document::setArea(AreaSize size) {
    if (SetArea(data_, size) != size)
        emit areaChanged(size);
}

void Document::setImagePath(const std::string& path) {
    if (data_.ImagePath == path)
        return;
    data_.ImagePath = path;
    emit imagePathChanged(path);
}

void Document::setFilePath(const std::string& path) {
    if (filePath_ == path)
        return;
    filePath_ = path;
    emit filePathChanged(path);
}

void Document::setModified(bool modified) {
    modifiedFlag_ = modified;
    if (!modified)
        undo_.setClean();
    updateModified();
}

QString Document::stepText(const char* verb, const std::string& name) {
    const QString text = StepText(verb, name);
    const auto known = texts_.constFind(text);
    if (known != texts_.constEnd())
        return *known;
    texts_.insert(text);
    return text;
}

void Document::resetHistory() {
    modifiedFlag_ = isModified();
    undo_.clear();
    texts_.clear();
    updateModified();
}

void Document::clearWithoutHistory() {
    if (count() == 0)
        return;
    TakeHotSpots(data_);
    emit tableChanged();
}

void Document::updateModified() {
    const bool now = isModified();
    if (now != lastModified_) {
        lastModified_ = now;
        emit modifiedChanged(now);
    }
}

int Document::read(const std::string& path) {
    resetHistory();
    const AreaSize area = this->area();
    const std::string image = data_.ImagePath;
    const int error = ReadHotSpotFile(data_, path);
    announceReplaced(area, image);
    return error;
}

void Document::replaceContent(HotSpotDocument data) {
    resetHistory();
    const AreaSize area = this->area();
    const std::string image = data_.ImagePath;
    data_ = std::move(data);
    announceReplaced(area, image);
}

void Document::restore(const HotSpotDocument& data, const std::string& filePath) {
    replaceContent(data);
    setFilePath(filePath);
    setModified(true);
}

void Document::announceReplaced(AreaSize oldArea, const std::string& oldImage) {
    emit tableChanged();
    if (area() != oldArea)
        emit areaChanged(area());
    if (data_.ImagePath != oldImage)
        emit imagePathChanged(data_.ImagePath);
}

SaveOutcome Document::save() {
    if (data_.ImagePath.empty())
        data_.ImagePath = std::string(IMAGE_PATH_CHARS, ' ');
    const AreaSize area = this->area();
    SaveOutcome outcome = SaveHotSpotFile(data_, filePath_, area.width, area.height);
    if (outcome.written && outcome.errors.empty())
        setModified(false);
    return outcome;
}

}  // namespace hse
