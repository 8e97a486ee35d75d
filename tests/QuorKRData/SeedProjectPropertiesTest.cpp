// Every property of every object of a project made of the seed database's parts, read through the
// property interface after the project was saved and opened by a fresh manager, answers as the same
// property of the project built in memory: count, order, names, groups, descriptions, values and
// their texts. However the properties of an opened object come to be made, no caller can tell.
#include "SeedDatabaseFixture.h"

#include "Audio.h"
#include "FaderCh.h"
#include "IIOUnit.h"
#include "KRProjectManager.h"

#include "IBlockObject.h"
#include "IQuorProperty.h"
#include "IQuorPropertyManager.h"
#include "QuorPropertyData.h"
#include "QuorPropertyInfoTypesEx.h"
#include "TQuorInfoFormatter.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace krtest;

namespace {

using PD = TQuorPropertyData;

// What one property answers, as a line of text.
std::string Answer(IQuorProperty* property)
{
    const TQuorPropertyInfoTypesEx& description = property->GetDescription();
    QString line = QStringLiteral("%1 group=%2 order=%3 tag=%4 flags=%5")
                       .arg(property->GetName())
                       .arg(property->GetGroupID())
                       .arg(property->GetOrder())
                       .arg(property->GetTag())
                       .arg(property->GetFlags());
    if (const ttyp* type = description.Type)
        line += QStringLiteral(" type=%1 limits=%2:%3..%4 default=%5")
                    .arg(type->Type)
                    .arg(type->HasLimits)
                    .arg(type->Minimum)
                    .arg(type->Maximum)
                    .arg(type->IsObjectType() ? QString() : QString::number(quint32((unsigned int)(type->Default))));
    if (const tstor* storage = description.Storage)
        line += QStringLiteral(" storage=%1/%2/%3/%4")
                    .arg(storage->Kind)
                    .arg(storage->Mask, 0, 16)
                    .arg(storage->Position)
                    .arg(storage->Width);
    if (const tacc* access = description.Access)
        line += QStringLiteral(" access=%1 get=%2 set=%3 before=%4 after=%5")
                    .arg(access->Mode, 0, 16)
                    .arg(access->HasGetter())
                    .arg(access->HasSetter())
                    .arg(access->HasBefore())
                    .arg(access->HasAfter());
    if (const tpres* presentation = description.Presentation)
        line += QStringLiteral(" presentation=%1").arg(presentation->Mode, 0, 16);
    PD value;
    const bool read = property->GetValue(value);
    QString text;
    const bool formatted = property->FormatValue(text, nullptr);
    line += QStringLiteral(" value=%1:%2 text=%3:\"%4\"").arg(read).arg(value.GetType()).arg(formatted).arg(text);
    if (value.GetType() != PD::VT_USERDEFINED && value.GetType() != PD::VT_LPWSTR)
        line += QStringLiteral(" number=%1").arg(quint32((unsigned int)(value)));
    // The cached value is the value where the property keeps it and reads it directly; in a bit field
    // or behind a getter it is a working copy, as fresh as the last reload of its object, which
    // differs between a built and an opened project already: there only its kind is compared.
    const PD& cached = property->GetCachedValue();
    const bool keptInProperty = description.Storage && description.Storage->Kind <= tstor::tsLocalStored &&
                                description.Access && description.Access->ReadKind() == tacc::taDirect;
    if (cached.GetType() == PD::VT_USERDEFINED)
        line += QStringLiteral(" cached object=%1").arg(cached.GetObject() != nullptr);
    else if (keptInProperty)
        line += QStringLiteral(" cached=%1/%2:%3")
                    .arg(cached.GetType())
                    .arg(cached.GetFlags(), 0, 16)
                    .arg(quint32((unsigned int)(cached)));
    line += QStringLiteral(" hash=%1").arg(property->GetHash(3), 0, 16);
    return line.toStdString();
}

// The answers of a manager's properties in list order, with those of the managers its object values
// are, under the property's name.
void Answers(IQuorPropertyManager* manager, const std::string& prefix, std::vector<std::string>& out, int depth = 0)
{
    out.push_back(prefix + "count=" + std::to_string(manager->GetPropertyCount()) +
                  " fixed=" + std::to_string(manager->CountProperties(QStringLiteral("__FIXED_PROP__"))));
    for (int i = 0; i < manager->GetPropertyCount(); ++i) {
        IQuorProperty* property = manager->GetPropertyAt(i);
        if (!property) {
            out.push_back(prefix + std::to_string(i) + " (none)");
            continue;
        }
        // Where a look-up by its name lands, as an index of the list.
        int found = -1;
        if (IQuorProperty* byName = manager->FindProperty(property->GetName(), false))
            for (int k = 0; k < manager->GetPropertyCount() && found < 0; ++k)
                if (manager->GetPropertyAt(k) == byName)
                    found = k;
        out.push_back(prefix + std::to_string(i) + " " + Answer(property) + " found=" + std::to_string(found));
        PD value;
        property->GetValue(value);
        if (depth < 4 && value.GetType() == PD::VT_USERDEFINED)
            if (auto* inner = dynamic_cast<IQuorPropertyManager*>(value.GetObject()))
                Answers(inner, prefix + property->GetName().toStdString() + ".", out, depth + 1);
    }
}

// A block object's place in its tree: class, sibling ID and index in its parent, from the root down.
// The colour reference of an XML-defined object's colour property has a sibling ID in a built
// project and none in an opened one (the ID is not written): it is found by its class alone.
std::string Segment(IBlockObject* object)
{
    const QString name = object->GetClassName();
    const bool byClass = name.endsWith(QLatin1String("TColorRef")) && object->GetIndexInParent() < 0;
    return name.toStdString() + (byClass ? std::string() : "#" + std::to_string(object->GetID())) + "@" +
           std::to_string(object->GetIndexInParent());
}

// The answers of every object of the tree, by its place; siblings in a stable order, with a running
// number where two share a place.
void Collect(IBlockObject* object, const std::string& path, std::map<std::string, std::vector<std::string>>& out)
{
    std::vector<std::string>& answers = out[path];
    if (auto* manager = dynamic_cast<IQuorPropertyManager*>(object))
        Answers(manager, "", answers);
    else
        answers.push_back("(no properties)");
    std::vector<std::pair<std::string, IBlockObject*>> children;
    if (const TBlockObjectSet* set = object->GetChildren())
        for (IBlockObject* child : *set)
            children.push_back({Segment(child), child});
    std::stable_sort(children.begin(), children.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::map<std::string, int> seen;
    for (const auto& [segment, child] : children) {
        const int n = seen[segment]++;
        Collect(child, path + "/" + segment + (n ? "+" + std::to_string(n) : std::string()), out);
    }
}

class SeedProjectProperties : public SeedProjectTest
{
protected:
    void SetUp() override
    {
        SeedProjectTest::SetUp();
        Quorinfo_ns::QuorInfo().EnableMessageDialogs(false);
        ASSERT_TRUE(dir.isValid());
    }
    std::unique_ptr<TKRProjectManager> MakeManager()
    {
        auto manager = std::make_unique<TKRProjectManager>();
        manager->SetProgramVersion(TKRProjectFile::ProgramVersion);
        manager->SetMessageObserver([](quint32, const QString&) {});
        return manager;
    }
    quint32 PartType(const char* name) const
    {
        return quint32(db->GetConstByName(QStringLiteral("PARTTYPE.") + QLatin1String(name)).Value);
    }
    // A network device with balance pots, labelled fader channels (some of them edited) and IO units of
    // every seed part.
    void AddStudio(TKRProjectManager& manager, int number)
    {
        IBaseDevice* device = manager.AddDevice(7, nullptr);
        ASSERT_NE(device, nullptr);
        device->AsKRO()->GetLabelValue()->SetText(QStringLiteral("Studio %1").arg(number));
        auto* audio = dynamic_cast<TAudio*>(device->GetAudio());
        ASSERT_NE(audio, nullptr);
        audio->CreateBalancePots();
        for (int i = 0; i < 5; ++i) {
            TFaderCh* channel = audio->InsertFaderCh(0);
            ASSERT_NE(channel, nullptr);
            channel->SetPropText(QStringLiteral("Label"), QStringLiteral("Mic %1").arg(i + 1));
            // Values away from the defaults: bits of a member, a signed value through its accessors.
            if (i % 2) {
                EXPECT_EQ(channel->SetPropUInt8(QStringLiteral("OnStart"), 1), 1);
                EXPECT_EQ(channel->SetPropInt8(QStringLiteral("DefaultAnalogGain"), char(-7)), 1);
                EXPECT_EQ(channel->SetPropUInt8(QStringLiteral("AMXGroup"), 2), 1);
            }
        }
        const char* const parts[] = {"PT_SEED_FADER_STRIP", "PT_SEED_KEY_STRIP", "PT_SEED_IO_BOX",
                                     "PT_SEED_ANALOG_IO"};
        const quint32 mode = 0;
        for (const char* part : parts) {
            IIOUnit* unit = device->InsertIOUnit(false);
            ASSERT_NE(unit, nullptr);
            EXPECT_TRUE(unit->SetPartType(PartType(part), &mode, nullptr, nullptr)) << part;
        }
    }

    QTemporaryDir dir;
};

TEST_F(SeedProjectProperties, EveryPropertyOfAnOpenedProjectAnswersAsInTheProjectBuiltInMemory)
{
    auto built = MakeManager();
    built->NewProject(0);
    for (int n = 1; n <= 2; ++n)
        ASSERT_NO_FATAL_FAILURE(AddStudio(*built, n));
    const QString file = dir.filePath(QStringLiteral("studio.dvb"));
    ASSERT_TRUE(built->SaveProject(file, false, false, false));

    auto opened = MakeManager();
    ASSERT_TRUE(opened->BeginOpenProject(file));
    opened->FinishOpenProject(0);
    ASSERT_NE(opened->GetActive(), nullptr);

    std::map<std::string, std::vector<std::string>> inMemory, afterOpen;
    Collect(built->GetActive(), "Project", inMemory);
    Collect(opened->GetActive(), "Project", afterOpen);

    // The same objects, but for the guided set-up's data of each device, which the open's after-read
    // steps make (a built device has none until its set-up is used).
    const auto madeByOpen = [](const std::string& path) {
        return path.find("/TWizardData#0@-1") != std::string::npos;
    };
    for (const auto& [path, answers] : inMemory)
        EXPECT_TRUE(afterOpen.count(path)) << "not after open: " << path;
    for (const auto& [path, answers] : afterOpen)
        EXPECT_TRUE(inMemory.count(path) || madeByOpen(path)) << "not in memory: " << path;

    // Their properties answer the same.
    size_t lines = 0;
    int differing = 0;
    for (const auto& [path, answers] : inMemory) {
        auto other = afterOpen.find(path);
        if (other == afterOpen.end())
            continue;
        lines += answers.size();
        const std::vector<std::string>& after = other->second;
        for (size_t i = 0; i < std::max(answers.size(), after.size()); ++i) {
            const std::string a = i < answers.size() ? answers[i] : "(missing)";
            const std::string b = i < after.size() ? after[i] : "(missing)";
            if (a != b && ++differing <= 20)
                ADD_FAILURE() << path << "\n  in memory:   " << a << "\n  after open:  " << b;
        }
    }
    EXPECT_EQ(differing, 0);
    // The walk reached the properties of the fader channels, pots and units, not just the root.
    EXPECT_GT(lines, 1000u);
}

} // namespace
