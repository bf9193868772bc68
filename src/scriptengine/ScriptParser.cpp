/*
 * Compiles script text into a Program by recursive descent over a token list, followed by one pass
 * that binds calls. Variables get their slots while parsing, through a stack of scope maps. A name
 * that is no variable becomes a call node in a pending list, because the method it means may stand
 * further down the text. When the text has ended, the list is matched against script methods, then
 * host methods, then built-ins. All parsing methods share one cursor and leave it on the first
 * token they do not use. The first error throws CompileError, so no partial program gets out.
 */
#include "scriptengine/ScriptParser.h"

#include "scriptengine/scriptBuiltins.h"
#include "scriptengine/ScriptContext.h"
#include "scriptengine/ScriptLexer.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

// Blocks inside blocks, below the script's own level.
constexpr int kMaxBlockNesting = 200;
// Parsing calls inside one expression: about three for each parenthesis.
constexpr int kMaxExprNesting = 200;
// Height of one expression tree. It is bounded apart from the parser's recursion because a chain
// such as 1 + 1 + 1 is built in a loop and deepens the tree without nesting any calls. A chain of
// n operators has depth n + 1, so 499 pass and 500 are refused.
constexpr int kMaxExprDepth = 500;

// What a name stands for while compiling. The slot counts in the run's globals when global is set
// and in the method's own frame otherwise, so the number means nothing without that flag.
struct Var
{
    int slot = 0;
    bool global = false;
    bool isConst = false;
    // The slot holds an address and not a value, so varExpr has to answer with a RefExpr.
    bool byRef = false;
    Kind kind = Kind::Variant;
    Kind elem = Kind::Variant;
};

// A parsed type. "Integer()" gives kind Array with elem Integer. cls is filled for object, date
// and the exception classes alone, so an empty cls marks a type that New and Catch have to refuse.
struct TypeSpec
{
    Kind kind = Kind::Variant;
    Kind elem = Kind::Variant;
    QString cls; // for As New
};

// Keys are hashed and compared as exact text, so names must already be in lower case when they go
// into or are looked up in these containers.
struct QStringHash
{
    size_t operator()(const QString &s) const { return qHash(s); }
};

using ScopeMap = std::unordered_map<QString, Var, QStringHash>;

// The names and slots of one method, or of the top level. nslots only grows: two blocks side by
// side that both declare i get two different slots, and leaving a block gives none back.
struct FuncScope
{
    Function *fn = nullptr; // null at top level
    // Innermost block last. Declarations go into the last map, and lookup walks from the last to
    // the first.
    std::vector<ScopeMap> blocks;
    int nslots = 0;
};

// Words that cannot name a variable, parameter or method, built once on the first call. Type names
// such as integer are not among them, so they stay usable as identifiers.
const std::unordered_set<QString, QStringHash> &reservedWords()
{
    static const std::unordered_set<QString, QStringHash> words = [] {
        std::unordered_set<QString, QStringHash> w;
        for (const char *k :
             {"and",      "as",       "assigns",    "byref",    "byval",      "call",      "case",
              "catch",    "class",    "const",      "declare",  "dim",        "do",        "downto",
              "each",     "else",     "elseif",     "end",      "exit",       "false",     "finally",
              "for",      "function", "if",         "in",       "is",         "isa",       "loop",
              "me",       "mod",      "module",     "new",      "next",       "nil",       "not",
              "optional", "or",       "paramarray", "print",    "private",    "protected", "public",
              "raise",    "redim",    "return",     "select",   "self",       "static",    "step",
              "sub",      "then",     "to",         "true",     "try",        "until",     "wend",
              "while",    "xor",      "interface",  "inherits", "implements", "event",     "property",
              "goto",     "extends",  "handles",    "super",    "shared",     "structure", "enum",
              "delegate", "exception"})
            w.insert(QString::fromLatin1(k));
        return w;
    }();
    return words;
}

// Good for one compile, since run() moves the program out. Expressions climb from the loosest
// operator to the tightest, one method per level: Xor, Or, And, Not, comparisons, plus and minus,
// the multiplying operators, then sign and power, and last the calls, members and indexes.
class Parser
{
public:
    Parser(std::vector<Token> tokens, const ScriptContext *context) : t(std::move(tokens)), ctx(context) {}

    std::unique_ptr<Program> run()
    {
        // Call nodes find the pending list through a thread-local pointer, so it must be set
        // before the first node is made. The destructor puts the old pointer back on a normal
        // return and on a throw, before the members go, so the pointer does not outlive the list.
        struct Register
        {
            PendingCalls *saved;
            explicit Register(PendingCalls *p) : saved(tlsPendingCalls) { tlsPendingCalls = p; }
            ~Register() { tlsPendingCalls = saved; }
        } reg(&pending);
        prog = std::make_unique<Program>();
        top.blocks.emplace_back();
        scope = &top;
        parseBlock(prog->main.body, {}, 0);
        // Has to wait until the whole text is parsed, because only then are the methods defined
        // below their callers known.
        resolveCalls();
        prog->nglobals = nglobals;
        // Top-level variables are all globals, so the main body needs no frame slots.
        prog->main.nslots = 0;
        return std::move(prog);
    }

private:
    // ---- tokens ----
    const Token &cur() const { return t[p]; }
    // Beyond the end this repeats the last token, so looking ahead needs no bounds check. The
    // token list must not be empty.
    const Token &ahead(size_t k) const { return t[std::min(p + k, t.size() - 1)]; }
    bool is(Tok k) const { return cur().kind == k; }
    // Compares with the lower-cased text, so kw has to be given in lower case.
    bool isKw(const char *kw) const { return cur().kind == Tok::Ident && cur().lower == QLatin1String(kw); }
    bool aheadKw(size_t k, const char *kw) const
    {
        return ahead(k).kind == Tok::Ident && ahead(k).lower == QLatin1String(kw);
    }
    int line() const { return cur().line; }
    // Does not step off the last token, which keeps cur() valid after any number of calls. A loop
    // that skips tokens must therefore test for the end itself.
    void next()
    {
        if (p + 1 < t.size())
            ++p;
    }
    bool accept(Tok k)
    {
        if (!is(k))
            return false;
        next();
        return true;
    }
    bool acceptKw(const char *kw)
    {
        if (!isKw(kw))
            return false;
        next();
        return true;
    }

    // Without a line the error lands on the current token. Pass one when the cursor has already
    // moved past the culprit or when the opening line of a block says more.
    [[noreturn]] void fail(ScriptError e, const QString &detail = {}, int at = -1) const
    {
        throw CompileError{at >= 0 ? at : line(), e, detail};
    }
    // An empty detail names the current token, so call it before moving on.
    [[noreturn]] void syntax(const QString &detail = {}) const
    {
        fail(ScriptError::Syntax,
             detail.isEmpty() ? QStringLiteral("unexpected %1").arg(describe(cur())) : detail);
    }
    static QString describe(const Token &k)
    {
        switch (k.kind) {
        case Tok::End:
            return QStringLiteral("end of script");
        case Tok::Newline:
            return QStringLiteral("end of line");
        case Tok::Ident:
            return QLatin1Char('"') + k.text + QLatin1Char('"');
        case Tok::String:
            return QStringLiteral("text literal");
        case Tok::Integer:
        case Tok::Double:
        case Tok::Color:
            return QStringLiteral("number");
        default:
            return QStringLiteral("symbol");
        }
    }
    void expect(Tok k, const char *what)
    {
        if (!accept(k))
            syntax(QStringLiteral("%1 expected").arg(QLatin1String(what)));
    }
    void expectKw(const char *kw)
    {
        if (!acceptKw(kw))
            syntax(QStringLiteral("\"%1\" expected").arg(QLatin1String(kw)));
    }
    // Else ends a statement only inside a one-line If. In "If a Then x = 1 Else x = 2" it stops
    // the first assignment, while elsewhere it belongs to parseBlock.
    bool atStatementEnd() const { return is(Tok::Newline) || is(Tok::End) || (inlineIf > 0 && isKw("else")); }
    // Only checks, and leaves the newline unread. parseBlock skips newlines before the next
    // statement.
    void endStatement()
    {
        if (!atStatementEnd())
            syntax();
    }
    // Returns the lower-cased name, the form used as key in the scopes and in the method table. A
    // caller that wants the spelling as written must take it from the token first.
    QString identifier(const char *what)
    {
        if (!is(Tok::Ident))
            syntax(QStringLiteral("%1 expected").arg(QLatin1String(what)));
        if (reservedWords().count(cur().lower))
            syntax(QStringLiteral("\"%1\" is a reserved word").arg(cur().text));
        QString name = cur().lower;
        next();
        return name;
    }

    // Bounds the parser's own recursion, so no script can exhaust the stack compiling.
    struct Nest
    {
        Parser &ps;
        // parseExpr, parseUnary and parsePostfix each hold one Nest, so k nested parentheses
        // around a value cost 3 * (k + 1). With a limit of 200, 65 of them use 198 and pass, and
        // 66 go over.
        explicit Nest(Parser &parser) : ps(parser)
        {
            // A throw here skips the destructor and leaves the count raised. The exception leaves
            // run() too, so the count is not read again.
            if (++ps.nesting > kMaxExprNesting)
                ps.fail(ScriptError::TooDeep);
        }
        ~Nest() { --ps.nesting; }
    };
    struct BlockNest
    {
        Parser &ps;
        explicit BlockNest(Parser &parser) : ps(parser)
        {
            // One level more than the limit, because the script's own body is parsed by parseBlock
            // as well and takes the first.
            if (++ps.blockNesting > kMaxBlockNesting + 1)
                ps.fail(ScriptError::TooDeep);
        }
        ~BlockNest() { --ps.blockNesting; }
    };

    // ---- scopes ----
    const Var *lookup(const QString &name) const
    {
        // Innermost first, so a name in an inner block hides the same name further out. The
        // pointer leads into a scope map and must not be kept past the end of that block.
        for (auto it = scope->blocks.rbegin(); it != scope->blocks.rend(); ++it) {
            auto found = it->find(name);
            if (found != it->end())
                return &found->second;
        }
        if (scope != &top) {
            auto found = top.blocks.front().find(name);
            if (found != top.blocks.front().end())
                return &found->second;
        }
        return nullptr;
    }

    // Only the innermost map is searched for a duplicate: a second declaration in the same block
    // fails, one in a nested block hides the outer name. The result is a copy, so a flag set
    // later, such as isConst or byRef, must go into the map to be seen by lookup.
    Var declare(const QString &name, Kind kind, Kind elem, int at, bool forceGlobal = false)
    {
        ScopeMap &block = scope->blocks.back();
        if (block.count(name))
            fail(ScriptError::Redeclared, name, at);
        Var v;
        v.kind = kind;
        v.elem = elem;
        // forceGlobal serves Static: the value lives among the globals and so survives the call,
        // while the name stays visible only in the block that declares it.
        if (scope == &top || forceGlobal) {
            v.global = true;
            v.slot = nglobals++;
        } else {
            v.slot = scope->nslots++;
        }
        block[name] = v;
        return v;
    }

    // Makes a fresh node at each use of a variable. The ByRef test must come before the plain
    // local one, since both use frame slots and differ only in whether the slot holds an address.
    static ExprPtr varExpr(const Var &v, int at)
    {
        ExprPtr e;
        if (v.global)
            e = std::make_unique<GlobalExpr>(v.slot);
        else if (v.byRef)
            e = std::make_unique<RefExpr>(v.slot);
        else
            e = std::make_unique<LocalExpr>(v.slot);
        e->line = at;
        return e;
    }

    // ---- types ----
    TypeSpec parseType()
    {
        if (!is(Tok::Ident))
            syntax(QStringLiteral("type expected"));
        const QString n = cur().lower;
        const QString shown = cur().text;
        const int at = line();
        next();
        TypeSpec ts;
        // All the integer widths become one Kind, so int8 and uint64 behave alike from here on.
        // The same goes for single, currency and double. A new spelling has to be added to
        // scriptTypeNames by hand too.
        if (n == QLatin1String("boolean"))
            ts.kind = Kind::Boolean;
        else if (n == QLatin1String("integer") || n == QLatin1String("int8") || n == QLatin1String("int16") ||
                 n == QLatin1String("int32") || n == QLatin1String("int64") || n == QLatin1String("uint8") ||
                 n == QLatin1String("uint16") || n == QLatin1String("uint32") || n == QLatin1String("uint64"))
            ts.kind = Kind::Integer;
        else if (n == QLatin1String("double") || n == QLatin1String("single") ||
                 n == QLatin1String("currency"))
            ts.kind = Kind::Double;
        else if (n == QLatin1String("string") || n == QLatin1String("text"))
            ts.kind = Kind::String;
        else if (n == QLatin1String("color"))
            ts.kind = Kind::Color;
        else if (n == QLatin1String("variant") || n == QLatin1String("auto"))
            ts.kind = Kind::Variant;
        else if (n == QLatin1String("object") || n == QLatin1String("date") || isExceptionClass(n))
            ts.kind = Kind::Object, ts.cls = shown;
        else
            fail(ScriptError::UnknownType, shown, at);
        // Takes the parentheses only when they are empty; an opening one followed by anything else
        // is left for the caller.
        if (is(Tok::LParen) && ahead(1).kind == Tok::RParen) {
            next();
            next();
            ts.elem = ts.kind;
            ts.kind = Kind::Array;
        }
        return ts;
    }

    // ---- blocks ----
    // Parses statements up to one of the closing words, which is left unread.
    void parseBlock(Block &b, std::initializer_list<const char *> closers, int openLine)
    {
        // Gives the block its own scope, so names declared inside vanish at its closing word. The
        // caller must check and consume that word.
        BlockNest nest(*this);
        scope->blocks.emplace_back();
        for (;;) {
            while (accept(Tok::Newline)) {
            }
            // For a nested block the error points at the line that opened it, since the end of the
            // script tells the reader little.
            if (is(Tok::End)) {
                if (closers.size())
                    fail(ScriptError::BlockNotClosed, {}, openLine);
                break;
            }
            bool closing = false;
            // Tested before parseStatement, which would reject the same words as misplaced. For a
            // block that lists "end", any End stops it, and expectEnd then checks the word that
            // follows.
            for (const char *c : closers)
                if (isKw(c))
                    closing = true;
            if (closing)
                break;
            // A method definition yields null: parseFunction has already stored it in the program,
            // and nothing is left to run at this place.
            if (StmtPtr s = parseStatement())
                b.stmts.push_back(std::move(s));
        }
        scope->blocks.pop_back();
    }

    // Reads the two words of "End If" and the like. Both errors carry the opening line of the
    // block, not the line of the wrong word.
    void expectEnd(const char *word, int openLine)
    {
        if (!isKw("end"))
            fail(ScriptError::BlockNotClosed, {}, openLine);
        next();
        if (!acceptKw(word))
            fail(ScriptError::BlockNotClosed, QStringLiteral("\"End %1\" expected").arg(QLatin1String(word)),
                 openLine);
        endStatement();
    }

    // ---- statements ----
    StmtPtr parseStatement()
    {
        // Taken before parsing, because a statement spanning a whole block leaves the cursor many
        // lines further on.
        const int at = line();
        StmtPtr s = parseStatementBody();
        if (s)
            s->line = at;
        return s;
    }

    // Chooses by the first word. A word not listed goes to parseSimple, where other reserved
    // words, such as Then or To, are refused by parsePrimary because they cannot begin an
    // expression.
    StmtPtr parseStatementBody()
    {
        if (!is(Tok::Ident))
            syntax();
        const QString &k = cur().lower;
        if (k == QLatin1String("dim"))
            return parseDim(false, false);
        if (k == QLatin1String("static"))
            return parseDim(true, false);
        if (k == QLatin1String("const"))
            return parseDim(false, true);
        if (k == QLatin1String("redim"))
            return parseReDim();
        if (k == QLatin1String("if"))
            return parseIf();
        if (k == QLatin1String("select"))
            return parseSelect();
        if (k == QLatin1String("for"))
            return parseFor();
        if (k == QLatin1String("while"))
            return parseWhile();
        if (k == QLatin1String("do"))
            return parseDo();
        if (k == QLatin1String("exit"))
            return parseExit();
        if (k == QLatin1String("return"))
            return parseReturn();
        if (k == QLatin1String("try"))
            return parseTry();
        if (k == QLatin1String("raise")) {
            next();
            auto s = std::make_unique<RaiseStmt>();
            s->value = parseExpr();
            endStatement();
            return s;
        }
        if (k == QLatin1String("print")) {
            next();
            auto s = std::make_unique<PrintStmt>();
            if (!atStatementEnd()) {
                s->values.push_back(parseExpr());
                while (accept(Tok::Comma))
                    s->values.push_back(parseExpr());
            }
            endStatement();
            return s;
        }
        // After Call an equals sign is not taken as an assignment, so only a call can follow.
        if (k == QLatin1String("call")) {
            next();
            return parseSimple(true);
        }
        // The modifiers lead here as well; parseFunction reads over them before it looks for Sub
        // or Function.
        if (k == QLatin1String("sub") || k == QLatin1String("function") || k == QLatin1String("private") ||
            k == QLatin1String("public") || k == QLatin1String("protected") || k == QLatin1String("shared")) {
            parseFunction();
            return nullptr;
        }
        if (k == QLatin1String("declare"))
            fail(ScriptError::DeclareRefused);
        if (k == QLatin1String("class") || k == QLatin1String("module") || k == QLatin1String("interface") ||
            k == QLatin1String("inherits") || k == QLatin1String("implements") ||
            k == QLatin1String("event") || k == QLatin1String("property") || k == QLatin1String("goto") ||
            k == QLatin1String("structure") || k == QLatin1String("enum") || k == QLatin1String("delegate") ||
            k == QLatin1String("handles") || k == QLatin1String("extends") ||
            k == QLatin1String("exception") || k == QLatin1String("me") || k == QLatin1String("self") ||
            k == QLatin1String("super"))
            fail(ScriptError::NotSupported, cur().text);
        // Comes up only when parseBlock did not accept the word as a closer of the current block,
        // for example Wend inside an open If.
        if (k == QLatin1String("end") || k == QLatin1String("else") || k == QLatin1String("elseif") ||
            k == QLatin1String("next") || k == QLatin1String("wend") || k == QLatin1String("loop") ||
            k == QLatin1String("case") || k == QLatin1String("catch") || k == QLatin1String("finally"))
            fail(ScriptError::MisplacedEnd, strayBlockEnd());
        return parseSimple(false);
    }

    // The words of a block end found outside its block, as the language writes them: "End If", "Else".
    QString strayBlockEnd() const
    {
        // Both tables hold the spelling to show, matched without regard to case. "END IF" is
        // reported as "End If", while an End followed by a word not in the second table gives just
        // "End".
        static const char *const strays[] = {"End",  "Else", "ElseIf", "Next",   "Wend",
                                             "Loop", "Case", "Catch",  "Finally"};
        static const char *const blocks[] = {"If", "Select", "Sub", "Function", "Try", "While"};
        auto spelled = [](const Token &k, const auto &words) {
            for (const char *w : words)
                if (k.lower.compare(QLatin1String(w), Qt::CaseInsensitive) == 0)
                    return QString::fromLatin1(w);
            return QString();
        };
        QString found = spelled(cur(), strays);
        if (cur().lower == QLatin1String("end") && ahead(1).kind == Tok::Ident) {
            const QString closed = spelled(ahead(1), blocks);
            if (!closed.isEmpty())
                found += QLatin1Char(' ') + closed;
        }
        return found;
    }

    // Reads the whole list before declaring any of its names. That lets a type reach back to
    // earlier names, and it means an initial value cannot see names from its own statement: in
    // "Dim x = x + 1" the x on the right is the one of an outer block.
    StmtPtr parseDim(bool isStatic, bool isConst)
    {
        next();
        struct Decl
        {
            QString name;
            int line;
            bool isArray = false;
            ExprPtr size;
            bool typed = false;
            TypeSpec type;
            bool isNew = false;
            ExprPtr init;
        };
        std::vector<Decl> decls;
        do {
            Decl d;
            d.line = line();
            d.name = identifier("name");
            if (accept(Tok::LParen)) {
                d.isArray = true;
                if (!is(Tok::RParen))
                    d.size = parseExpr();
                if (is(Tok::Comma))
                    fail(ScriptError::NotSupported, QStringLiteral("arrays of more than one dimension"));
                expect(Tok::RParen, "\")\"");
            }
            if (acceptKw("as")) {
                d.typed = true;
                d.isNew = acceptKw("new");
                d.type = parseType();
                if (d.isNew && d.type.cls.isEmpty())
                    fail(ScriptError::TypeMismatch, QStringLiteral("New needs a class"));
            }
            if (d.isNew && is(Tok::Eq))
                syntax(QStringLiteral("a New object takes no value"));
            // A size and a value exclude each other. Empty parentheses leave size null, so an
            // array without a size may still take a value.
            if (accept(Tok::Eq)) {
                if (d.size)
                    syntax(QStringLiteral("an array with a size takes no value"));
                d.init = parseExpr();
            }
            if (isConst && !d.init)
                syntax(QStringLiteral("a constant needs a value"));
            decls.push_back(std::move(d));
        } while (accept(Tok::Comma));
        endStatement();
        // "Dim a, b As Integer" gives both names the type that follows them.
        for (size_t k = decls.size(); k-- > 1;)
            if (!decls[k - 1].typed && !decls[k - 1].init && decls[k].typed) {
                // Works from the back so that a type travels along: in "Dim a, b, c As Integer" b
                // takes it from c, then a from b. A name with its own value stops the chain, so in
                // "Dim a, b = 1, c As Integer" both a and b stay Variant.
                decls[k - 1].typed = true;
                decls[k - 1].type = decls[k].type;
                // Goes along with the type, so "Dim a, b As New Date" builds a separate NewExpr
                // for each name.
                decls[k - 1].isNew = decls[k].isNew;
            }
        auto block = std::make_unique<BlockStmt>();
        for (Decl &d : decls) {
            Kind kind = d.type.kind, elem = d.type.elem;
            if (d.isArray) {
                // "Dim a(3) As Integer" and "Dim a(3) As Integer()" both end as an array of
                // Integer, not as an array of arrays.
                elem = kind == Kind::Array ? elem : kind;
                kind = Kind::Array;
            }
            const Var v = declare(d.name, kind, elem, d.line, isStatic);
            // Set in the scope map because v is a copy. Later assignments and loop variables look
            // the name up there and refuse it.
            if (isConst)
                scope->blocks.back()[d.name].isConst = true;
            auto s = std::make_unique<DimStmt>();
            s->line = d.line;
            s->target = varExpr(v, d.line);
            s->kind = kind;
            s->elem = elem;
            s->isArray = d.isArray;
            s->arraySize = std::move(d.size);
            s->once = isStatic;
            if (d.isNew) {
                auto n = std::make_unique<NewExpr>();
                n->cls = d.type.cls;
                s->init = std::move(n);
            } else {
                s->init = std::move(d.init);
            }
            // A plain pointer to a node the tree owns. Moving the unique_ptr into the block does
            // not move the node, so it stays valid as long as the program's statements do.
            if (isStatic)
                prog->statics.push_back(s.get());
            block->block.stmts.push_back(std::move(s));
        }
        // The BlockStmt only groups several declarations into one statement; their names already
        // belong to the surrounding scope.
        if (block->block.stmts.size() == 1)
            return std::move(block->block.stmts.front());
        return block;
    }

    // Needs a variable that is already declared and does not create one.
    StmtPtr parseReDim()
    {
        next();
        const int at = line();
        const QString name = identifier("name");
        const Var *v = lookup(name);
        if (!v)
            fail(ScriptError::UnknownIdentifier, name, at);
        // A Variant is let through because whether it holds an array shows only at run time. Its
        // element kind is then Variant as well.
        if (v->kind != Kind::Array && v->kind != Kind::Variant)
            fail(ScriptError::TypeMismatch, QStringLiteral("ReDim needs an array"), at);
        auto s = std::make_unique<ReDimStmt>();
        s->target = varExpr(*v, at);
        s->elem = v->elem;
        expect(Tok::LParen, "\"(\"");
        s->size = parseExpr();
        expect(Tok::RParen, "\")\"");
        endStatement();
        return s;
    }

    StmtPtr parseIf()
    {
        const int openLine = line();
        next();
        auto s = std::make_unique<IfStmt>();
        s->conds.push_back(parseExpr());
        s->condLines.push_back(openLine);
        expectKw("then");
        // What follows Then decides the form: a newline starts a block that needs End If, anything
        // else is a one-line If that ends with its line.
        if (!is(Tok::Newline) && !is(Tok::End)) {
            // One-line If: "If c Then stmt [Else stmt]", a block like any other.
            BlockNest nest(*this);
            s->blocks.emplace_back();
            // From here Else counts as the end of a statement. It is a counter and not a flag
            // because one-line Ifs can nest.
            ++inlineIf;
            scope->blocks.emplace_back();
            s->blocks.back().stmts.push_back(parseStatement());
            scope->blocks.pop_back();
            // The innermost If asks first, so in "If a Then If b Then x = 1 Else x = 2" the Else
            // belongs to the test of b.
            if (acceptKw("else")) {
                scope->blocks.emplace_back();
                s->elseBlock.stmts.push_back(parseStatement());
                scope->blocks.pop_back();
            }
            // Lowered before endStatement, so a further Else is accepted there only if an outer
            // one-line If is still waiting for it.
            --inlineIf;
            if (s->blocks.back().stmts.back() == nullptr ||
                (!s->elseBlock.stmts.empty() && !s->elseBlock.stmts.back()))
                syntax(QStringLiteral("a one-line If cannot hold a method"));
            endStatement();
            return s;
        }
        // blocks, conds and condLines run in step: entry k of each belongs to the same branch, so
        // they must be extended together.
        s->blocks.emplace_back();
        parseBlock(s->blocks.back(), {"elseif", "else", "end"}, openLine);
        while (isKw("elseif")) {
            s->condLines.push_back(line());
            next();
            s->conds.push_back(parseExpr());
            expectKw("then");
            endStatement();
            s->blocks.emplace_back();
            parseBlock(s->blocks.back(), {"elseif", "else", "end"}, openLine);
        }
        // The Else block closes on End alone, so an ElseIf after it is reported as misplaced.
        if (acceptKw("else")) {
            endStatement();
            parseBlock(s->elseBlock, {"end"}, openLine);
        }
        expectEnd("if", openLine);
        return s;
    }

    StmtPtr parseSelect()
    {
        const int openLine = line();
        next();
        expectKw("case");
        auto s = std::make_unique<SelectStmt>();
        s->subject = parseExpr();
        endStatement();
        // No parseBlock is running between the Select line and the first Case, so the newlines
        // have to be skipped here.
        while (accept(Tok::Newline)) {
        }
        while (isKw("case")) {
            next();
            // Case Else must be the last branch: its block stops at End only, and a Case inside it
            // is reported as misplaced.
            if (acceptKw("else")) {
                endStatement();
                parseBlock(s->elseBlock, {"end"}, openLine);
                s->hasElse = true;
                break;
            }
            std::vector<CaseTest> tests;
            // One Case line may mix the forms. "Case 1 To 5, 9, Is > 20" gives three tests: a
            // Range from 1 to 5, an Equal with 9 and a Compare with Gt and 20.
            do {
                CaseTest c;
                if (acceptKw("is")) {
                    c.kind = CaseTest::Kind::Compare;
                    c.op = comparisonOp();
                    next();
                    // Starts at the level below comparisons, so "Is > 1 + 2" takes the whole sum,
                    // but a second comparison sign is not swallowed into the operand.
                    c.a = parseAdd();
                } else {
                    c.a = parseExpr();
                    if (acceptKw("to")) {
                        c.kind = CaseTest::Kind::Range;
                        c.b = parseExpr();
                    }
                }
                tests.push_back(std::move(c));
            } while (accept(Tok::Comma));
            endStatement();
            // tests[k] decides on blocks[k]; the Else block is kept apart from both lists.
            s->tests.push_back(std::move(tests));
            s->blocks.emplace_back();
            parseBlock(s->blocks.back(), {"case", "end"}, openLine);
        }
        expectEnd("select", openLine);
        return s;
    }

    // Only reads the operator; the caller has to step over it.
    BinOp comparisonOp() const
    {
        switch (cur().kind) {
        case Tok::Eq:
            return BinOp::Eq;
        case Tok::Ne:
            return BinOp::Ne;
        case Tok::Lt:
            return BinOp::Lt;
        case Tok::Le:
            return BinOp::Le;
        case Tok::Gt:
            return BinOp::Gt;
        case Tok::Ge:
            return BinOp::Ge;
        default:
            syntax(QStringLiteral("comparison expected"));
        }
    }

    // The loop variable: an existing variable, or a new one declared by the loop.
    ExprPtr loopVariable(Kind *kind)
    {
        // With As the loop declares a new variable even if the name exists further out. Without As
        // it reuses a visible variable, and an unknown name becomes a new Variant. New ones go
        // into the scope that parseFor opened, so they end with the loop.
        const int at = line();
        const QString name = identifier("loop variable");
        if (acceptKw("as")) {
            const TypeSpec ts = parseType();
            *kind = ts.kind;
            return varExpr(declare(name, ts.kind, ts.elem, at), at);
        }
        if (const Var *v = lookup(name)) {
            if (v->isConst)
                fail(ScriptError::NotAssignable, name, at);
            *kind = v->kind;
            return varExpr(*v, at);
        }
        *kind = Kind::Variant;
        return varExpr(declare(name, Kind::Variant, Kind::Variant, at), at);
    }

    // Records the loop while its body is parsed, so that parseExit can tell which loops surround
    // it.
    void loopBody(Block &body, Flow kind, std::initializer_list<const char *> closers, int openLine)
    {
        loops.push_back(kind);
        parseBlock(body, closers, openLine);
        loops.pop_back();
    }

    StmtPtr parseFor()
    {
        const int openLine = line();
        next();
        // Holds the loop variable. The body opens a further scope inside, so a Dim of the same
        // name there hides the variable and is no redeclaration. The variable is declared before
        // the bounds or the collection are parsed, so those already see it.
        scope->blocks.emplace_back();
        StmtPtr result;
        if (acceptKw("each")) {
            auto s = std::make_unique<ForEachStmt>();
            s->var = loopVariable(&s->kind);
            expectKw("in");
            s->collection = parseExpr();
            endStatement();
            loopBody(s->body, Flow::ExitFor, {"next"}, openLine);
            result = std::move(s);
        } else {
            auto s = std::make_unique<ForStmt>();
            Kind kind;
            s->var = loopVariable(&kind);
            s->kind = kind;
            // A Variant passes, since its content is known only at run time. Any other kind that
            // is not Integer or Double is refused now.
            if (kind != Kind::Variant && kind != Kind::Integer && kind != Kind::Double)
                fail(ScriptError::TypeMismatch, QStringLiteral("For needs a number"), openLine);
            expect(Tok::Eq, "\"=\"");
            s->start = parseExpr();
            if (acceptKw("downto"))
                s->down = true;
            else
                expectKw("to");
            s->end = parseExpr();
            if (acceptKw("step"))
                s->step = parseExpr();
            endStatement();
            loopBody(s->body, Flow::ExitFor, {"next"}, openLine);
            result = std::move(s);
        }
        scope->blocks.pop_back();
        expectKw("next");
        // The name after Next is optional and is not compared with the loop variable.
        if (is(Tok::Ident))
            next();
        endStatement();
        return result;
    }

    StmtPtr parseWhile()
    {
        const int openLine = line();
        next();
        auto s = std::make_unique<LoopStmt>();
        s->pre = parseExpr();
        s->exitFlow = Flow::ExitWhile;
        endStatement();
        loopBody(s->body, Flow::ExitWhile, {"wend", "end"}, openLine);
        // Both "Wend" and "End While" close the loop. expectEnd checks the end of the statement
        // itself, so only the Wend branch has to do it here.
        if (!acceptKw("wend"))
            expectEnd("while", openLine);
        else
            endStatement();
        return s;
    }

    StmtPtr parseDo()
    {
        const int openLine = line();
        next();
        auto s = std::make_unique<LoopStmt>();
        s->exitFlow = Flow::ExitDo;
        // preUntil is read before next(), which moves the cursor off the word. The condition is
        // stored as written, and the flag tells whether it means go on or stop.
        if (isKw("while") || isKw("until")) {
            s->preUntil = isKw("until");
            next();
            s->pre = parseExpr();
        }
        endStatement();
        loopBody(s->body, Flow::ExitDo, {"loop"}, openLine);
        expectKw("loop");
        // A condition here does not depend on one at the top: both may be set, or neither.
        if (isKw("while") || isKw("until")) {
            s->postUntil = isKw("until");
            next();
            s->post = parseExpr();
        }
        endStatement();
        return s;
    }

    // Turns the statement into a Flow and checks now that something around it will take it. A bare
    // Exit means the innermost loop, or the method when no loop is open.
    StmtPtr parseExit()
    {
        next();
        auto s = std::make_unique<ExitStmt>();
        // Searches all open loops, not just the innermost, so Exit For inside a Do inside a For is
        // accepted and leaves both.
        auto inLoop = [&](Flow f) {
            for (Flow l : loops)
                if (l == f)
                    return true;
            return false;
        };
        if (acceptKw("for"))
            s->flow = Flow::ExitFor;
        else if (acceptKw("while"))
            s->flow = Flow::ExitWhile;
        else if (acceptKw("do"))
            s->flow = Flow::ExitDo;
        else if (acceptKw("sub") || acceptKw("function")) {
            // Sub and Function count the same here; either one only requires that the statement
            // stands in a method.
            if (!scope->fn)
                fail(ScriptError::MisplacedExit);
            s->flow = Flow::Return;
        } else if (!loops.empty())
            s->flow = loops.back();
        else if (scope->fn)
            s->flow = Flow::Return;
        else
            fail(ScriptError::MisplacedExit);
        if (s->flow != Flow::Return && !inLoop(s->flow))
            fail(ScriptError::MisplacedExit);
        endStatement();
        return s;
    }

    StmtPtr parseReturn()
    {
        next();
        auto s = std::make_unique<ReturnStmt>();
        // A Return without a value is accepted anywhere, even at top level. One with a value needs
        // a Function around it.
        if (!atStatementEnd()) {
            if (!scope->fn || !scope->fn->isFunction)
                fail(ScriptError::MisplacedReturn);
            s->value = parseExpr();
            // read keeps a pointer to the node that value owns, so it must be bound after value is
            // set and again if value is ever replaced.
            s->read.bind(s->value.get());
        }
        endStatement();
        return s;
    }

    StmtPtr parseTry()
    {
        const int openLine = line();
        next();
        endStatement();
        auto s = std::make_unique<TryStmt>();
        parseBlock(s->body, {"catch", "finally", "end"}, openLine);
        while (isKw("catch")) {
            const int at = line();
            next();
            CatchClause c;
            // Holds the exception variable for this clause alone, so several Catch clauses may use
            // the same name. The clause body opens its own scope inside it.
            scope->blocks.emplace_back();
            if (is(Tok::Ident) && !atStatementEnd()) {
                const QString name = identifier("name");
                // Without As the class stays empty, which lets the clause take any exception.
                if (acceptKw("as")) {
                    const TypeSpec ts = parseType();
                    // Object and date have a class name too, so the name alone is not enough and
                    // must be that of an exception class.
                    if (ts.cls.isEmpty() || !isExceptionClass(ts.cls))
                        fail(ScriptError::UnknownType, QStringLiteral("an exception class is needed"), at);
                    c.cls = ts.cls;
                }
                c.var = varExpr(declare(name, Kind::Object, Kind::Variant, at), at);
            }
            endStatement();
            parseBlock(c.body, {"catch", "finally", "end"}, openLine);
            scope->blocks.pop_back();
            s->catches.push_back(std::move(c));
        }
        if (acceptKw("finally")) {
            endStatement();
            parseBlock(s->finallyBlock, {"end"}, openLine);
        }
        expectEnd("try", openLine);
        return s;
    }

    // Parses a whole method and adds it to the program. Its parameters take the first map of a new
    // FuncScope and the body a second one, so a Dim in the body may hide a parameter.
    void parseFunction()
    {
        const int openLine = line();
        // The access words are accepted in any number and order and have no effect.
        while (acceptKw("private") || acceptKw("public") || acceptKw("protected") || acceptKw("shared")) {
        }
        const bool isFunction = isKw("function");
        if (!isFunction && !isKw("sub"))
            syntax(QStringLiteral("Sub or Function expected"));
        // Two maps are the one made by run() and the one parseBlock opened for the script's own
        // level. A third means some block is open, and a scope other than top means another method
        // is.
        if (scope != &top || top.blocks.size() != 2 || inlineIf)
            fail(ScriptError::Syntax, QStringLiteral("a method must stand outside every block"));
        next();
        const int at = line();
        const QString name = identifier("method name");
        // Sub and Function share one table with the bare name as key, so there is no overloading
        // by parameters.
        if (functions.count(name))
            fail(ScriptError::Redeclared, name, at);
        auto owned = std::make_unique<Function>();
        Function *fn = owned.get();
        prog->functions.push_back(std::move(owned));
        // A plain pointer is enough: the Function sits behind a unique_ptr and stays in place when
        // the list of functions grows.
        functions[name] = fn;
        fn->name = name;
        fn->line = openLine;
        fn->isFunction = isFunction;

        FuncScope fs;
        fs.fn = fn;
        fs.blocks.emplace_back();
        // fs lives in this call, so scope must be set back to top before returning.
        scope = &fs;
        std::vector<Flow> savedLoops;
        savedLoops.swap(loops);

        // "Sub F" and "Sub F()" both skip the list: the first has no parenthesis, and in the
        // second the closing one is consumed by the test itself.
        if (accept(Tok::LParen) && !accept(Tok::RParen)) {
            do {
                Param prm;
                // The modifiers may come in any order, and repeating one changes nothing.
                for (;;) {
                    if (acceptKw("byval"))
                        continue;
                    if (acceptKw("byref")) {
                        prm.byRef = true;
                        continue;
                    }
                    if (acceptKw("optional")) {
                        prm.optional = true;
                        continue;
                    }
                    if (acceptKw("paramarray")) {
                        prm.paramArray = true;
                        continue;
                    }
                    if (acceptKw("assigns")) {
                        prm.assigns = true;
                        continue;
                    }
                    break;
                }
                const int pline = line();
                prm.name = identifier("parameter name");
                bool isArray = false;
                if (accept(Tok::LParen)) {
                    expect(Tok::RParen, "\")\"");
                    isArray = true;
                }
                TypeSpec ts;
                if (acceptKw("as"))
                    ts = parseType();
                // "a() As Integer" and "a As Integer()" mean the same, so the parentheses after
                // the name do not wrap a type that is an array already.
                if (isArray && ts.kind != Kind::Array) {
                    ts.elem = ts.kind;
                    ts.kind = Kind::Array;
                }
                // The parameter gathers its arguments into an array, so the type written is that
                // of the elements: "ParamArray v As Integer" gives an array of Integer. A ByRef on
                // it is dropped.
                if (prm.paramArray) {
                    ts.elem = ts.kind == Kind::Array ? ts.elem : ts.kind;
                    ts.kind = Kind::Array;
                    prm.byRef = false;
                }
                prm.kind = ts.kind;
                prm.elem = ts.elem;
                // A default makes the parameter optional without the word. It is parsed before the
                // parameter is declared, so it can use the parameters to its left but not itself.
                if (accept(Tok::Eq)) {
                    prm.optional = true;
                    prm.def = parseExpr();
                }
                Var v = declare(prm.name, prm.kind, prm.elem, pline);
                prm.slot = v.slot;
                if (prm.byRef) {
                    // A second slot, for an argument that has no variable behind it. It shifts
                    // what follows: with "ByRef a, b" a has slot 0, its backing slot 1 and b slot
                    // 2.
                    prm.backing = fs.nslots++;
                    // Set in the scope map and not in the copy v, so that uses in the body become
                    // RefExpr.
                    fs.blocks.back()[prm.name].byRef = true;
                }
                fn->params.push_back(std::move(prm));
            } while (accept(Tok::Comma));
            expect(Tok::RParen, "\")\"");
        }
        if (acceptKw("as")) {
            if (!isFunction)
                syntax(QStringLiteral("a Sub has no result type"));
            const TypeSpec ts = parseType();
            fn->retKind = ts.kind;
        }
        endStatement();
        // Arity: required ones first, then optional; a ParamArray or Assigns parameter ends the list.
        int required = 0;
        bool seenOptional = false;
        // For "(a, Optional b, ParamArray c)" required ends at 1 and maxArgs goes 1, 2, then -1
        // for no limit. An Assigns parameter may follow an optional one and still counts as
        // required: "(a, Optional b, Assigns v)" needs 2 and takes up to 3 arguments, the assigned
        // value included.
        for (size_t k = 0; k < fn->params.size(); ++k) {
            const Param &prm = fn->params[k];
            const bool last = k + 1 == fn->params.size();
            if ((prm.paramArray || prm.assigns) && !last)
                fail(ScriptError::Syntax, QStringLiteral("%1 must be the last parameter").arg(prm.name),
                     openLine);
            if (prm.assigns)
                fn->hasAssigns = true;
            if (prm.paramArray) {
                fn->maxArgs = -1;
                break;
            }
            if (prm.optional)
                seenOptional = true;
            else if (seenOptional && !prm.assigns)
                fail(ScriptError::Syntax, QStringLiteral("a required parameter follows an optional one"),
                     openLine);
            else
                ++required;
            fn->maxArgs = int(k) + 1;
        }
        fn->minArgs = required;
        fn->plainParams = true;
        for (size_t k = 0; k < fn->params.size(); ++k) {
            const Param &prm = fn->params[k];
            // The slot test catches any parameter moved from its position by a backing slot before
            // it. Optional ones do not spoil the plain form, because plainCount then holds the
            // full number of parameters.
            if (prm.byRef || prm.paramArray || prm.slot != int(k))
                fn->plainParams = false;
        }
        if (fn->plainParams) {
            for (const Param &prm : fn->params)
                fn->plainKinds.push_back(prm.kind);
            // Otherwise it keeps its starting value, which matches no real number of arguments.
            fn->plainCount = fn->plainKinds.size();
        }

        parseBlock(fn->body, {"end"}, openLine);
        expectEnd(isFunction ? "function" : "sub", openLine);
        // Read after the body, since each local declared there has raised the count.
        fn->nslots = fs.nslots;
        fn->defined = true;
        loops.swap(savedLoops);
        scope = &top;
    }

    // Assignment, setter, or a call whose result is dropped, with or without parentheses.
    StmtPtr parseSimple(bool viaCall)
    {
        const int at = line();
        // Only a bare variable is assigned as a variable; the names inside an
        // index or an argument list are read, never written.
        const Var *named = is(Tok::Ident) ? lookup(cur().lower) : nullptr;
        ExprPtr lhs = parsePostfix();
        // Both tests are needed. In "a(1) = 2" the first name is a variable, but the left side is
        // an index, so var stays null and the element is assigned.
        const Var *var = named && isVariable(lhs.get()) ? named : nullptr;
        // parsePostfix stops before any operator, so this equals sign assigns. Those further right
        // compare: "a = b = c" stores the result of b = c in a.
        if (!viaCall && accept(Tok::Eq)) {
            ExprPtr rhs = parseExpr();
            endStatement();
            return assignment(std::move(lhs), var, std::move(rhs), at);
        }
        auto *call = dynamic_cast<CallExpr *>(lhs.get());
        auto *member = dynamic_cast<MemberExpr *>(lhs.get());
        if (!atStatementEnd()) {
            // Arguments without parentheses, as in "Foo 1, 2". Because parsePostfix reads no
            // operators, "Foo -1" arrives here as a call with the argument -1 and not as a
            // subtraction.
            if (call && !call->parens) {
                parseArgs(call->args);
                // These arguments came after the node's depth was worked out in parsePrimary, so
                // they have to be counted in now.
                for (const ExprPtr &a : call->args)
                    deepen(call, a.get());
            } else if (member && !member->parens) {
                parseArgs(member->args);
                checkMemberArity(*member);
                for (const ExprPtr &a : member->args)
                    deepen(member, a.get());
            } else {
                syntax();
            }
        }
        endStatement();
        // A variable, an index or a constant standing alone has no effect, so it is refused.
        if (!call && !member)
            fail(ScriptError::Syntax, QStringLiteral("this does nothing"), at);
        auto s = std::make_unique<ExprStmt>();
        s->e = std::move(lhs);
        return s;
    }

    // Reads at least one argument. A caller that allows an empty list must test for it first.
    void parseArgs(std::vector<ExprPtr> &args)
    {
        args.push_back(parseExpr());
        while (accept(Tok::Comma))
            args.push_back(parseExpr());
    }

    // Chooses the statement node by the shape of both sides, the special forms first. For a
    // variable these are appending, adding or subtracting in place, a local by slot, and then the
    // general form. Without one the left side must be an index, a member without parentheses, or a
    // call that becomes a setter.
    StmtPtr assignment(ExprPtr lhs, const Var *var, ExprPtr rhs, int at)
    {
        if (var) {
            if (var->isConst)
                fail(ScriptError::NotAssignable, QStringLiteral("a constant"), at);
            if (auto *bin = dynamic_cast<BinaryExpr *>(rhs.get());
                bin && bin->op == BinOp::Add && (var->kind == Kind::String || var->kind == Kind::Variant)) {
                // Walks down the left side of the additions. "s = s + a + b" is ((s + a) + b), so
                // it collects b, then a, and ends at the leaf s. The list is reversed below to
                // restore the order of writing. A sum in parentheses on the right stays one piece.
                std::vector<Expr *> pieces;
                Expr *leaf = rhs.get();
                while (auto *b = dynamic_cast<BinaryExpr *>(leaf)) {
                    if (b->op != BinOp::Add)
                        break;
                    pieces.push_back(b->r.get());
                    leaf = b->l.get();
                }
                // The variable has to be the leftmost operand: "s = a + s" ends at a and is
                // assigned in the ordinary way.
                if (sameVariable(leaf, lhs.get())) {
                    auto s = std::make_unique<AppendStmt>();
                    s->target = std::move(lhs);
                    s->kind = var->kind;
                    s->pieces.assign(pieces.rbegin(), pieces.rend());
                    // Must be kept with the statement, because pieces points at nodes inside this
                    // tree.
                    s->whole = std::move(rhs);
                    return s;
                }
            }
            // Looks at the outermost operator only, so "x = x + a + b" does not qualify: its left
            // side is x + a. A Variant gets here with minus alone, its plus form having been taken
            // above. ByRef is left out because the target operand is a local or a global.
            if (auto *bin = dynamic_cast<BinaryExpr *>(rhs.get());
                bin && (bin->op == BinOp::Add || bin->op == BinOp::Sub) && !var->byRef &&
                (var->kind == Kind::Integer || var->kind == Kind::Variant || var->kind == Kind::Double) &&
                sameVariable(bin->l.get(), lhs.get())) {
                auto s = std::make_unique<AccumulateStmt>();
                // Binds to the node before lhs is moved away. The move hands over ownership and
                // leaves the node where it is, so the operand stays valid while targetExpr holds
                // it.
                s->target.bind(lhs.get());
                // A copy of an operand that points into the right-hand tree, which whole has to
                // keep alive.
                s->by = bin->ro;
                s->subtract = bin->op == BinOp::Sub;
                s->kind = var->kind;
                s->whole = std::move(rhs);
                s->targetExpr = std::move(lhs);
                return s;
            }
            // The slot number says everything about such a target, so the node for the left side
            // is dropped.
            if (!var->global && !var->byRef) {
                auto s = std::make_unique<AssignLocalStmt>();
                s->slot = var->slot;
                s->kind = var->kind;
                s->value = std::move(rhs);
                return s;
            }
            auto s = std::make_unique<AssignStmt>();
            s->target = std::move(lhs);
            s->kind = var->kind;
            s->value = std::move(rhs);
            return s;
        }
        // Takes the index expression apart: base and index move into the statement and the emptied
        // node goes with lhs.
        if (auto *index = dynamic_cast<IndexExpr *>(lhs.get())) {
            auto s = std::make_unique<IndexAssignStmt>();
            s->base = std::move(index->base);
            s->index = std::move(index->index);
            s->value = std::move(rhs);
            return s;
        }
        if (auto *member = dynamic_cast<MemberExpr *>(lhs.get()); member && !member->parens) {
            auto s = std::make_unique<MemberAssignStmt>();
            s->base = std::move(member->base);
            s->lower = member->lower;
            s->value = std::move(rhs);
            return s;
        }
        // "Foo(1) = 5" becomes a call with the arguments 1 and 5, marked as setter. A misspelt
        // variable takes this way too, as a setter with one argument, and is judged in
        // resolveCalls.
        if (auto *call = dynamic_cast<CallExpr *>(lhs.get())) {
            call->setter = true;
            call->args.push_back(std::move(rhs));
            auto s = std::make_unique<ExprStmt>();
            s->e = std::move(lhs);
            return s;
        }
        fail(ScriptError::NotAssignable, {}, at);
    }

    static bool isVariable(Expr *e)
    {
        return dynamic_cast<LocalExpr *>(e) || dynamic_cast<GlobalExpr *>(e) || dynamic_cast<RefExpr *>(e);
    }

    // Kind of node and slot must both match, because locals and globals are numbered separately.
    // It compares names, not storage: two ByRef parameters bound to one variable count as
    // different.
    static bool sameVariable(Expr *a, Expr *b)
    {
        if (auto *x = dynamic_cast<LocalExpr *>(a))
            if (auto *y = dynamic_cast<LocalExpr *>(b))
                return x->slot == y->slot;
        if (auto *x = dynamic_cast<GlobalExpr *>(a))
            if (auto *y = dynamic_cast<GlobalExpr *>(b))
                return x->slot == y->slot;
        if (auto *x = dynamic_cast<RefExpr *>(a))
            if (auto *y = dynamic_cast<RefExpr *>(b))
                return x->slot == y->slot;
        return false;
    }

    // ---- expressions ----
    ExprPtr parseExpr()
    {
        // Entered again for each parenthesis, index and argument, so the nesting limit is counted
        // here.
        Nest nest(*this);
        return parseXor();
    }

    ExprPtr binary(BinOp op, ExprPtr l, ExprPtr r, int at)
    {
        auto b = makeBinary(op);
        b->line = at;
        b->op = op;
        b->l = std::move(l);
        b->r = std::move(r);
        // Both children must be in place before these calls, and before bindOperands, which reads
        // l and r.
        deepen(b.get(), b->l.get());
        deepen(b.get(), b->r.get());
        b->bindOperands();
        return b;
    }

    ExprPtr parseXor()
    {
        // A loop and not recursion, which makes the operator group from the left and costs no
        // nesting. The levels below follow the same pattern.
        ExprPtr l = parseOr();
        while (isKw("xor")) {
            const int at = line();
            next();
            l = binary(BinOp::Xor, std::move(l), parseOr(), at);
        }
        return l;
    }

    ExprPtr logic(bool isAnd, ExprPtr l, ExprPtr r, int at)
    {
        auto e = std::make_unique<LogicExpr>();
        e->line = at;
        e->isAnd = isAnd;
        e->l = std::move(l);
        e->r = std::move(r);
        deepen(e.get(), e->l.get());
        deepen(e.get(), e->r.get());
        return e;
    }

    // Keeps depth at one more than the deepest child: with children of depth 1 and 3 the parent
    // ends at 4. Call it for each child once that child is complete. A null child, as in "x Is
    // Nil", is skipped.
    void deepen(Expr *parent, const Expr *child) const
    {
        if (!child)
            return;
        parent->depth = std::max(parent->depth, child->depth + 1);
        if (parent->depth > kMaxExprDepth)
            fail(ScriptError::TooDeep, {}, parent->line);
    }

    ExprPtr parseOr()
    {
        ExprPtr l = parseAnd();
        while (isKw("or")) {
            const int at = line();
            next();
            l = logic(false, std::move(l), parseAnd(), at);
        }
        return l;
    }

    ExprPtr parseAnd()
    {
        ExprPtr l = parseNot();
        while (isKw("and")) {
            const int at = line();
            next();
            l = logic(true, std::move(l), parseNot(), at);
        }
        return l;
    }

    ExprPtr parseNot()
    {
        // Not binds more loosely than a comparison, so "Not a = b" negates the whole test. It
        // calls itself for "Not Not a" without passing parseExpr, hence a Nest of its own.
        if (isKw("not")) {
            Nest nest(*this);
            next();
            auto e = std::make_unique<NotExpr>();
            e->e = parseNot();
            deepen(e.get(), e->e.get());
            return e;
        }
        return parseCompare();
    }

    ExprPtr parseCompare()
    {
        ExprPtr l = parseAdd();
        for (;;) {
            const int at = line();
            if (isKw("is")) {
                next();
                auto e = std::make_unique<IsExpr>();
                e->line = at;
                e->l = std::move(l);
                // For Nil r stays null, which is how IsExpr knows this form.
                if (!acceptKw("nil"))
                    e->r = parseAdd();
                deepen(e.get(), e->l.get());
                deepen(e.get(), e->r.get());
                l = std::move(e);
                continue;
            }
            if (isKw("isa"))
                fail(ScriptError::NotSupported, QStringLiteral("IsA"));
            switch (cur().kind) {
            case Tok::Eq:
            case Tok::Ne:
            case Tok::Lt:
            case Tok::Le:
            case Tok::Gt:
            case Tok::Ge: {
                const BinOp op = comparisonOp();
                next();
                // Comparisons chain from the left: "a < b < c" compares the result of a < b with
                // c.
                l = binary(op, std::move(l), parseAdd(), at);
                continue;
            }
            default:
                return l;
            }
        }
    }

    ExprPtr parseAdd()
    {
        // Groups from the left, so 10 - 3 - 2 is (10 - 3) - 2 = 5.
        ExprPtr l = parseMul();
        for (;;) {
            const int at = line();
            if (accept(Tok::Plus))
                l = binary(BinOp::Add, std::move(l), parseMul(), at);
            else if (accept(Tok::Minus))
                l = binary(BinOp::Sub, std::move(l), parseMul(), at);
            else
                return l;
        }
    }

    ExprPtr parseMul()
    {
        // Mod and both divisions share one level with multiplication: "a * b Mod c" is (a * b) Mod
        // c.
        ExprPtr l = parseUnary();
        for (;;) {
            const int at = line();
            if (accept(Tok::Star))
                l = binary(BinOp::Mul, std::move(l), parseUnary(), at);
            else if (accept(Tok::Slash))
                l = binary(BinOp::Div, std::move(l), parseUnary(), at);
            else if (accept(Tok::Backslash))
                l = binary(BinOp::IntDiv, std::move(l), parseUnary(), at);
            else if (acceptKw("mod"))
                l = binary(BinOp::Mod, std::move(l), parseUnary(), at);
            else
                return l;
        }
    }

    ExprPtr parseUnary()
    {
        Nest nest(*this);
        const int at = line();
        if (accept(Tok::Minus)) {
            // The operand includes any power after it, so -2 ^ 2 is -(2 ^ 2) = -4.
            ExprPtr inner = parseUnary();
            // A signed number is folded into its constant, so the -1 in "n > -1" is still a
            // constant operand for BinaryExpr. A constant that is no number keeps its NegExpr.
            if (auto *c = dynamic_cast<ConstExpr *>(inner.get()); c && c->v.isNumber()) {
                // Subtracts as unsigned, because negating the smallest int64 would overflow as
                // signed. Here that value wraps around to itself.
                c->v = c->v.type() == VType::Integer ? Value::integer(int64_t(0ull - uint64_t(c->v.i())))
                                                     : Value::real(-c->v.d());
                return inner;
            }
            auto e = std::make_unique<NegExpr>();
            e->line = at;
            e->e = std::move(inner);
            deepen(e.get(), e->e.get());
            return e;
        }
        if (accept(Tok::Plus))
            return parseUnary();
        ExprPtr l = parsePostfix();
        while (is(Tok::Caret)) {
            const int opLine = line();
            next();
            // The right side is parsed as a full unary, which allows 2 ^ -1 and makes powers group
            // from the right: 2 ^ 3 ^ 2 is 2 ^ 9 = 512.
            l = binary(BinOp::Pow, std::move(l), parseUnary(), opLine);
        }
        return l;
    }

    ExprPtr constant(Value v, int at)
    {
        auto e = std::make_unique<ConstExpr>(std::move(v));
        e->line = at;
        return e;
    }

    // Reads one operand. For a word the order matters: True, False, Nil and New come first, then
    // the other reserved words are refused, then variables are tried, and what remains is a call.
    ExprPtr parsePrimary()
    {
        const Token &k = cur();
        const int at = k.line;
        switch (k.kind) {
        case Tok::Integer: {
            const int64_t v = k.integer;
            next();
            return constant(Value::integer(v), at);
        }
        case Tok::Double: {
            const double v = k.real;
            next();
            return constant(Value::real(v), at);
        }
        case Tok::Color: {
            const uint32_t v = uint32_t(k.integer);
            next();
            return constant(Value::color(v), at);
        }
        case Tok::String: {
            Value v = Value::string(k.text);
            next();
            return constant(std::move(v), at);
        }
        case Tok::LParen: {
            next();
            // The parentheses leave no node of their own, so "(a)" yields the same tree as "a".
            ExprPtr e = parseExpr();
            expect(Tok::RParen, "\")\"");
            return e;
        }
        case Tok::Ident:
            break;
        case Tok::End:
        case Tok::Newline:
            fail(ScriptError::ExpectedExpression);
        default:
            syntax();
        }
        const QString n = k.lower;
        if (n == QLatin1String("true") || n == QLatin1String("false")) {
            next();
            return constant(Value::boolean(n == QLatin1String("true")), at);
        }
        if (n == QLatin1String("nil")) {
            next();
            return constant(Value(), at);
        }
        if (n == QLatin1String("new")) {
            next();
            const TypeSpec ts = parseType();
            if (ts.cls.isEmpty() || ts.cls.compare(QLatin1String("object"), Qt::CaseInsensitive) == 0)
                fail(ScriptError::UnknownType, QStringLiteral("New needs a class"), at);
            auto e = std::make_unique<NewExpr>();
            e->line = at;
            e->cls = ts.cls;
            if (accept(Tok::LParen))
                expect(Tok::RParen, "\")\"");
            return e;
        }
        if (reservedWords().count(n)) {
            if (n == QLatin1String("me") || n == QLatin1String("self") || n == QLatin1String("super"))
                fail(ScriptError::NotSupported, k.text);
            fail(ScriptError::ExpectedExpression, QStringLiteral("\"%1\" is a reserved word").arg(k.text));
        }
        const QString shown = k.text;
        next();
        // A visible variable wins over a method or built-in of the same name, so "foo(1)" is then
        // an index into it and not a call.
        if (const Var *v = lookup(n)) {
            ExprPtr e = varExpr(*v, at);
            if (is(Tok::LParen)) {
                next();
                auto ix = std::make_unique<IndexExpr>();
                ix->line = at;
                ix->base = std::move(e);
                ix->index = parseExpr();
                if (is(Tok::Comma))
                    fail(ScriptError::NotSupported, QStringLiteral("arrays of more than one dimension"));
                expect(Tok::RParen, "\")\"");
                deepen(ix.get(), ix->index.get());
                return ix;
            }
            return e;
        }
        // The name may belong to a method further down, so it is not judged yet. An unknown one is
        // reported only by resolveCalls, after any syntax error in the rest of the text.
        auto call = std::make_unique<CallExpr>();
        call->line = at;
        call->name = shown;
        call->lower = n;
        if (accept(Tok::LParen)) {
            call->parens = true;
            if (!accept(Tok::RParen)) {
                parseArgs(call->args);
                expect(Tok::RParen, "\")\"");
            }
        }
        for (const ExprPtr &a : call->args)
            deepen(call.get(), a.get());
        // The node remembers its place in the list so that it can clear its entry if it is
        // destroyed early. For that reason entries must not be moved or removed while parsing.
        call->pendingIndex = int(pending.order.size());
        pending.order.push_back(call.get());
        return call;
    }

    ExprPtr parsePostfix()
    {
        Nest nest(*this);
        ExprPtr e = parsePrimary();
        for (;;) {
            if (is(Tok::Dot)) {
                next();
                // Any word is taken as a member name, reserved ones included, because after a dot
                // it cannot start a statement.
                if (!is(Tok::Ident))
                    syntax(QStringLiteral("member name expected"));
                auto m = std::make_unique<MemberExpr>();
                m->line = line();
                m->name = cur().text;
                m->lower = cur().lower;
                next();
                m->base = std::move(e);
                if (accept(Tok::LParen)) {
                    m->parens = true;
                    if (!accept(Tok::RParen)) {
                        parseArgs(m->args);
                        expect(Tok::RParen, "\")\"");
                    }
                }
                // Looked up at once, since built-ins do not depend on the rest of the script. With
                // null the arity check is skipped.
                m->builtin = findBuiltin(m->lower);
                checkMemberArity(*m);
                deepen(m.get(), m->base.get());
                for (const ExprPtr &a : m->args)
                    deepen(m.get(), a.get());
                e = std::move(m);
                continue;
            }
            // Indexes a result, as in "f(1)(2)", where the first pair holds the arguments. The
            // parenthesis after a plain variable was already read in parsePrimary, and one after a
            // literal is left to the caller.
            if (is(Tok::LParen) &&
                (dynamic_cast<CallExpr *>(e.get()) || dynamic_cast<MemberExpr *>(e.get()) ||
                 dynamic_cast<IndexExpr *>(e.get()))) {
                const int at = line();
                next();
                auto ix = std::make_unique<IndexExpr>();
                ix->line = at;
                ix->base = std::move(e);
                ix->index = parseExpr();
                expect(Tok::RParen, "\")\"");
                deepen(ix.get(), ix->base.get());
                deepen(ix.get(), ix->index.get());
                e = std::move(ix);
                continue;
            }
            return e;
        }
    }

    void checkMemberArity(const MemberExpr &m) const
    {
        if (!m.builtin)
            return;
        // The receiver counts as the first argument: "s.Name(1)" is checked as two. More than 6
        // are refused even when the built-in itself sets no limit.
        const int n = int(m.args.size()) + 1;
        if (n < m.builtin->minArgs || (m.builtin->maxArgs >= 0 && n > m.builtin->maxArgs) || n > 6)
            fail(ScriptError::WrongArgumentCount, m.name, m.line);
    }

    // ---- resolution ----
    void resolveCalls()
    {
        // A script method hides a host method of the same name, and both hide a built-in. Entries
        // whose node was dropped are null.
        for (CallExpr *c : pending.order) {
            if (!c)
                continue;
            const int n = int(c->args.size());
            auto f = functions.find(c->lower);
            if (f != functions.end()) {
                Function *fn = f->second;
                // A method with an Assigns parameter can be reached only by assignment, and one
                // without it only by a call. So "Foo(1, 5)" is refused where "Foo(1) = 5" is
                // meant.
                if (c->setter != fn->hasAssigns)
                    fail(c->setter ? ScriptError::NotAssignable : ScriptError::WrongArgumentCount, c->name,
                         c->line);
                // For a setter n includes the assigned value, in line with the way minArgs and
                // maxArgs were counted.
                if (n < fn->minArgs || (fn->maxArgs >= 0 && n > fn->maxArgs))
                    fail(ScriptError::WrongArgumentCount, c->name, c->line);
                c->target = CallExpr::Target::Script;
                c->fn = fn;
                continue;
            }
            // Without a context only script methods and built-ins can be found.
            if (ctx) {
                ScriptContext::Method m;
                switch (ctx->find(c->lower, n, c->setter, &m)) {
                case ScriptContext::Lookup::Found:
                    c->target = CallExpr::Target::Host;
                    c->host = std::move(m);
                    continue;
                // A host name with the wrong number of arguments ends the search, so the call does
                // not slip through to a built-in of that name.
                case ScriptContext::Lookup::WrongCount:
                    fail(c->setter ? ScriptError::NotAssignable : ScriptError::WrongArgumentCount, c->name,
                         c->line);
                case ScriptContext::Lookup::NoSuchName:
                    break;
                }
            }
            // Built-ins cannot be assigned to, so a setter with such a name goes on to the unknown
            // identifier error.
            if (const Builtin *b = findBuiltin(c->lower); b && !c->setter) {
                if (n < b->minArgs || (b->maxArgs >= 0 && n > b->maxArgs))
                    fail(ScriptError::WrongArgumentCount, c->name, c->line);
                c->target = CallExpr::Target::Builtin;
                c->builtin = b;
                continue;
            }
            fail(ScriptError::UnknownIdentifier, c->name, c->line);
        }
    }

    std::vector<Token> t;
    size_t p = 0;
    // Not owned and may be null. It is asked only while calls are being resolved.
    const ScriptContext *ctx;
    std::unique_ptr<Program> prog;
    FuncScope top;
    // Points at top, or at the FuncScope local to a running parseFunction.
    FuncScope *scope = nullptr;
    // Counts top-level variables of every block together with the Static ones of methods, so each
    // has a slot of its own for the whole program.
    int nglobals = 0;
    int nesting = 0;
    int blockNesting = 0;
    int inlineIf = 0;
    // Kinds of the loops open at the cursor, innermost last.
    std::vector<Flow> loops;
    PendingCalls pending;
    std::unordered_map<QString, Function *, QStringHash> functions;
};

} // namespace

QStringList scriptReservedWords()
{
    QStringList words;
    for (const QString &w : reservedWords())
        words.append(w);
    // The set has no fixed order, so sorting makes the result the same each time.
    words.sort();
    return words;
}

// Kept by hand in step with the names parseType accepts. The exception classes, which parseType
// also takes, are not in the list.
QStringList scriptTypeNames()
{
    return {QStringLiteral("boolean"), QStringLiteral("color"),    QStringLiteral("currency"),
            QStringLiteral("date"),    QStringLiteral("double"),   QStringLiteral("integer"),
            QStringLiteral("int8"),    QStringLiteral("int16"),    QStringLiteral("int32"),
            QStringLiteral("int64"),   QStringLiteral("object"),   QStringLiteral("single"),
            QStringLiteral("string"),  QStringLiteral("text"),     QStringLiteral("uint8"),
            QStringLiteral("uint16"),  QStringLiteral("uint32"),   QStringLiteral("uint64"),
            QStringLiteral("variant"), QStringLiteral("auto")};
}

// The context may be null and is not kept by the parser beyond this call; the host methods found
// are stored in the call nodes themselves.
std::unique_ptr<Program> compileScript(const QString &source, const ScriptContext *context)
{
    std::vector<Token> tokens;
    try {
        // The whole text is split into tokens first, so a bad token near the end is reported
        // before a syntax error at the start. LexError is turned into CompileError so that callers
        // have one type to catch.
        tokens = tokenize(source);
    } catch (const LexError &e) {
        throw CompileError{e.line, e.error, e.message};
    }
    return Parser(std::move(tokens), context).run();
}
