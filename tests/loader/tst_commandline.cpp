/*
 * Tests loader::commandline::parse, which takes the words of a command line and a test for local
 * source addresses, and returns a Plan: its steps, how the walk ended, and a command-mode flag.
 * describe flattens each Plan into one line of text, so each row of parse_data states the whole
 * expected plan as a string. parse runs every row with two addresses counted as local.
 * everyPairOfCommandsIsRefused builds lines from every pair of commands, with the addresses placed
 * in four ways. Each such line must end as several commands with no steps kept, while each command
 * alone after the addresses must either complete or end for its missing argument.
 */
#include <QtTest>

#include "commandline.h"

using namespace loader::commandline;

namespace {

// The address that every local-address test here accepts, so a "-s" naming it shows up in plans
// with a trailing "+".
const QString kLocal = QStringLiteral("198.18.0.1");

// A plan in one line: each step as its option word, ":" and the argument
// for options that take one, a "+" after a "-s" whose address is local;
// then the way the walk ended.
QString describe(const Plan &plan)
{
    QStringList parts;
    for (const Step &step : plan.steps) {
        // Finds the option table entry for the step's option to get its printed word and whether
        // it takes an argument.
        const auto spec = std::find_if(options().begin(), options().end(),
                                       [&](const OptionSpec &s) { return s.option == step.option; });
        QString text = QLatin1String(spec->word);
        // The colon is added even for an empty argument, so "-f" with "" prints as "-f:", as the
        // empty-file-name row expects.
        if (spec->argument)
            text += QLatin1Char(':') + step.argument;
        if (step.matched)
            text += QLatin1Char('+');
        parts << text;
    }
    // The end kind always comes last; a refused line keeps no steps, so its whole text is just
    // "several" or "no-address".
    switch (plan.end) {
    case End::Complete: parts << QStringLiteral("end"); break;
    case End::MissingAddress: parts << QStringLiteral("no-address"); break;
    case End::MissingArgument: parts << QStringLiteral("no-argument"); break;
    case End::SeveralCommands: parts << QStringLiteral("several"); break;
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void everyPairOfCommandsIsRefused();
};

// Columns: the words given, describe's text for the expected plan, the command-mode flag, and
// whether any work is queued. Only the empty line and the bare "-m" line expect command mode to be
// false.
void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("plan");
    QTest::addColumn<bool>("commandMode");
    QTest::addColumn<bool>("queuesWork");

    QTest::newRow("no words: window mode") << QStringList{} << "end" << false << false;
    QTest::newRow("help alone") << QStringList{"-h"} << "-h end" << true << true;
    QTest::newRow("upper case acts as lower")
        << QStringList{"-T", "10.0.0.2", "-S", kLocal, "-L"} << "-t:10.0.0.2 -s:198.18.0.1+ -l end" << true << true;
    QTest::newRow("source not a local adapter")
        << QStringList{"-t", "10.0.0.2", "-s", "10.0.0.99", "-l"} << "-t:10.0.0.2 -s:10.0.0.99 no-address" << true
        << false;
    QTest::newRow("command before the addresses")
        << QStringList{"-l", "-t", "10.0.0.2", "-s", kLocal} << "no-address" << true << false;
    QTest::newRow("unknown word first") << QStringList{"foo", "-c"} << "no-address" << true << false;
    QTest::newRow("unknown word after the addresses is skipped")
        << QStringList{"-t", "10.0.0.2", "-s", kLocal, "foo", "-c"} << "-t:10.0.0.2 -s:198.18.0.1+ -c end" << true
        << true;
    QTest::newRow("target that is no address still counts")
        << QStringList{"-t", "unit", "-s", kLocal, "-rc"} << "-t:unit -s:198.18.0.1+ -rc end" << true << true;
    QTest::newRow("sealing needs no addresses") << QStringList{"-m", "a.hex"} << "-m:a.hex end" << true << true;
    QTest::newRow("option without its argument") << QStringList{"-m"} << "no-argument" << false << false;
    QTest::newRow("file command without its argument")
        << QStringList{"-t", "10.0.0.2", "-s", kLocal, "-f"} << "-t:10.0.0.2 -s:198.18.0.1+ no-argument" << true
        << false;
    QTest::newRow("empty file name is an argument")
        << QStringList{"-t", "10.0.0.2", "-s", kLocal, "-f", ""} << "-t:10.0.0.2 -s:198.18.0.1+ -f: end" << true
        << true;
    QTest::newRow("keys")
        << QStringList{"-t", "10.0.0.2", "-s", kLocal, "-k", "k.fwa"} << "-t:10.0.0.2 -s:198.18.0.1+ -k:k.fwa end"
        << true << true;
    QTest::newRow("second source binds again")
        << QStringList{"-s", kLocal, "-s", "198.18.0.7", "-t", "10.0.0.2", "-c"}
        << "-s:198.18.0.1+ -s:198.18.0.7+ -t:10.0.0.2 -c end" << true << true;
    QTest::newRow("a later unmatched source keeps the earlier one")
        << QStringList{"-s", kLocal, "-s", "10.9.9.9", "-t", "10.0.0.2", "-c"}
        << "-s:198.18.0.1+ -s:10.9.9.9 -t:10.0.0.2 -c end" << true << true;
    QTest::newRow("help before a command: both in order")
        << QStringList{"-h", "-t", "10.0.0.2", "-s", kLocal, "-l"} << "-h -t:10.0.0.2 -s:198.18.0.1+ -l end" << true
        << true;
    // A line that names more than one command is refused whole: nothing of
    // it is carried out, not even what came before the second command.
    QTest::newRow("two commands are refused")
        << QStringList{"-t", "10.0.0.2", "-s", kLocal, "-c", "-l"} << "several" << true << false;
    QTest::newRow("sealing counts as a command")
        << QStringList{"-m", "a.hex", "-t", "10.0.0.2", "-s", kLocal, "-f", "a.fwa"} << "several" << true << false;
    QTest::newRow("two seals") << QStringList{"-m", "a.hex", "-m", "b.hex"} << "several" << true << false;
    QTest::newRow("help after a command")
        << QStringList{"-t", "10.0.0.2", "-s", kLocal, "-c", "-h"} << "several" << true << false;
    QTest::newRow("help, then two commands")
        << QStringList{"-h", "-t", "10.0.0.2", "-s", kLocal, "-c", "-l"} << "several" << true << false;
    QTest::newRow("a second command without its argument still counts")
        << QStringList{"-t", "10.0.0.2", "-s", kLocal, "-c", "-f"} << "several" << true << false;
    QTest::newRow("two commands, then an option without its argument")
        << QStringList{"-t", "10.0.0.2", "-s", kLocal, "-c", "-l", "-m"} << "several" << true << false;
    QTest::newRow("a seal, then a command before the addresses")
        << QStringList{"-m", "a.hex", "-c", "-t", "10.0.0.2", "-s", kLocal} << "several" << true << false;
    QTest::newRow("a seal, then a command without addresses") << QStringList{"-m", "a.hex", "-c"} << "several"
                                                               << true << false;
    QTest::newRow("a command before the addresses, another after")
        << QStringList{"-c", "-t", "10.0.0.2", "-s", kLocal, "-l"} << "several" << true << false;
    QTest::newRow("a command word in the file name's place")
        << QStringList{"-t", "10.0.0.2", "-s", kLocal, "-f", "-l"} << "several" << true << false;
    QTest::newRow("upper case counts as lower") << QStringList{"-t", "10.0.0.2", "-s", kLocal, "-RC", "-M"}
                                                << "several" << true << false;
    QTest::newRow("addresses alone queue nothing")
        << QStringList{"-t", "10.0.0.2", "-s", kLocal} << "-t:10.0.0.2 -s:198.18.0.1+ end" << true << false;
    QTest::newRow("an address word is an argument, not an option")
        << QStringList{"-t", "-h", "-s", kLocal, "-c"} << "-t:-h -s:198.18.0.1+ -c end" << true << true;
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, words);
    QFETCH(QString, plan);
    QFETCH(bool, commandMode);
    QFETCH(bool, queuesWork);
    // Two local addresses, so that in the second-source row both "-s" steps get a "+" and the
    // later one binds again.
    const QStringList locals{kLocal, QStringLiteral("198.18.0.7")};
    // The predicate is the only way parse learns which source addresses are local; it is captured
    // by reference for the duration of this call.
    const Plan result = loader::commandline::parse(words, [&](const QString &text) { return locals.contains(text); });
    QCOMPARE(describe(result), plan);
    QCOMPARE(result.commandMode, commandMode);
    // No work is queued for addresses alone, a missing address or argument, or several commands,
    // even when steps were kept.
    QCOMPARE(result.queuesWork(), queuesWork);
}

void TestCommandLine::everyPairOfCommandsIsRefused()
{
    // Each command with and without its argument; a help counts only after
    // a command.
    const QVector<QStringList> commands{{"-f", "a.fwa"}, {"-f"}, {"-k", "k.fwa"}, {"-k"}, {"-m", "a.hex"},
                                        {"-m"},          {"-l"}, {"-c"},          {"-rc"}};
    // Both addresses, with the source accepted by isLocal below.
    const QStringList addresses{"-t", "10.0.0.2", "-s", kLocal};
    // Only kLocal counts as local here, unlike parse, which also accepts a second address.
    const auto isLocal = [&](const QString &text) { return text == kLocal; };
    // Joins the words into the text shown when a check fails, so the offending line can be read in
    // the failure message.
    const auto line = [](const QStringList &words) { return words.join(QLatin1Char(' ')).toLocal8Bit(); };

    for (const QStringList &first : commands) {
        // Alone, after the addresses: carried out, or (without its argument)
        // ended for that, never refused as several.
        const QStringList alone = addresses + first;
        const Plan single = loader::commandline::parse(alone, isLocal);
        // Looked up by the command's word: {"-f"} has one word and "-f" takes an argument, so it
        // must end as MissingArgument with nothing queued, while {"-l"} takes none and must
        // complete.
        const bool argumentMissing = find(first.first())->argument && first.size() == 1;
        QVERIFY2(single.end == (argumentMissing ? End::MissingArgument : End::Complete), line(alone).constData());
        QVERIFY2(single.queuesWork() == !argumentMissing, line(alone).constData());

        // "-h" is added only as the second word, since a help before a command is carried out in
        // order rather than refused.
        for (const QStringList &second : commands + QVector<QStringList>{{"-h"}}) {
            // Without addresses, before, between and after both commands.
            const QVector<QStringList> lines{first + second, addresses + first + second,
                                             first + addresses + second, first + second + addresses};
            // The same pair with no addresses, and with the addresses before, between and after
            // the two commands; each arrangement must be refused.
            for (const QStringList &words : lines) {
                const Plan plan = loader::commandline::parse(words, isLocal);
                QVERIFY2(plan.end == End::SeveralCommands, line(words).constData());
                // Nothing of a refused line is kept, not even the address steps or the first
                // command that came before the second.
                QVERIFY2(plan.steps.isEmpty(), line(words).constData());
                // Refused lines still count as command mode, unlike the bare "-m" row in
                // parse_data.
                QVERIFY2(plan.commandMode, line(words).constData());
            }
        }
    }
}

// Runs the tests without creating an application object; none of them needs one.
QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
