#pragma once
// "Load dataset": the cached and waiting downloads, and new requests built from a connection, an animal,
// an activity mode and a date range. Nothing changes before OK, except "Retry", which marks the record
// at once; the main window then carries out the choices (TMainForm::CommitLoadDataset).

#include "db/AnimalQueries.h"
#include "db/Connections.h"
#include "db/DataCache.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QListWidget;
class QPushButton;
class TConnectionFields;

class TLoadDatasetForm : public QDialog {
    Q_OBJECT
public:
    TLoadDatasetForm(TDataCache& cache, const std::string& connectionsArray, QWidget* parent = nullptr);

    // What OK commits: the stored records marked for deletion, the new requests, and the selected entries
    // (which are the records' indices once deletions are done and the requests appended).
    std::vector<int> DeletedRecords() const;
    const std::vector<std::string>& NewRequests() const { return Requests; }
    std::vector<int> SelectedEntries() const;

    // Shows the records as they are now (the loader's answers change them while the dialog is open).
    void RefreshList();

private:
    int VisibleStoredCount() const;
    // The stored record of a list entry, or -1 for a new request.
    int StoredIndexOf(int entry) const;
    std::string EntryText(int entry) const;

    void EnableConnectionGroup(bool enabled);
    void ResetAnimalGroup();
    // Every parameter change closes the session, so that no later query reaches the previous server.
    void ParameterChanged();
    void ConnectionChosen(int index);
    bool EnsureSession();
    void GetAnimals();
    void AnimalChosen(int index);
    void ModeChosen(int index);
    void Load();
    void ListClicked();
    void DeleteEntries();
    void Retry();

    TDataCache& Cache;
    TSettings PrivateConnections;
    TConnectionList Connections;
    std::vector<std::string> Requests;
    std::vector<bool> Marked;
    std::vector<TAnimal> Animals;
    std::vector<TActivityModeChoice> Modes;
    TPgConnection Session;

    QListWidget* DatasetsList = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* RetryBtn = nullptr;
    QGroupBox* ConnectionGroup = nullptr;
    QComboBox* ConnectionBox = nullptr;
    TConnectionFields* Fields = nullptr;
    QPushButton* GetDataBtn = nullptr;
    QComboBox* AnimalPicker = nullptr;
    QComboBox* ActivityModePicker = nullptr;
    QDateEdit* StartDatePicker = nullptr;
    QDateEdit* EndDatePicker = nullptr;
    QPushButton* LoadBtn = nullptr;
    QPushButton* OkBtn = nullptr;
};
