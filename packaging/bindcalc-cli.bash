# bash completion for bindcalc-cli, on bash-completion's own helpers: its
# commands and options, the encodings the options take, - and file names
# for FILE (and after a redirection, which _init_completion completes), and
# for encode the positions 1 to 8 and the captions, read from
# `bindcalc-cli list` so that they are always the program's own table.
_bindcalc_cli() {
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
        --encoding)
            COMPREPLY=($(compgen -W 'utf-8 gbk utf-16le utf-16be' -- "$cur"))
            return ;;
        --output-encoding)
            COMPREPLY=($(compgen -W 'utf-8 utf-8-bom utf-16le utf-16be gbk' -- "$cur"))
            return ;;
        --column | --new-column)
            return ;;
        -o | --output)
            _filedir
            return ;;
    esac
    $split && return

    # The command: the first word that is no option.
    local command="" i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            --) break ;;
            --column | --new-column | --encoding | --output-encoding | -o | --output) ((i++)) ;;
            -*) ;;
            *) command=${words[i]}; break ;;
        esac
    done

    local options='--help --version'
    case $command in
        "")
            COMPREPLY=($(compgen -W 'encode decode check list --json --help --version' -- "$cur"))
            return ;;
        list)
            options='--json --output=' ;;
        decode | check | encode)
            options='--rows --column= --header --csv --tsv --new-column= --encoding= --output-encoding= --output= --'
            [[ $command == decode ]] && options="--json $options" ;;
        *)
            return ;;
    esac
    if [[ $cur == -?* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
        return
    fi
    [[ $command == list ]] && return
    if [[ $command == encode ]]; then
        local IFS=$'\n'
        COMPREPLY=($(compgen -W "$("${words[0]}" list 2>/dev/null | cut -f1,2 | tr '\t' '\n')" -- "$cur"))
        unset IFS
    fi
    # - for standard input, and with it the options that begin as it does.
    [[ -z $cur || $cur == - ]] && COMPREPLY+=(-)
    [[ $cur == - ]] && COMPREPLY+=($(compgen -W "$options" -- "$cur"))
    _filedir
}
complete -F _bindcalc_cli bindcalc-cli
