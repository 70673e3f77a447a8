# bash completion for bindcalc-cli: its commands and options, and for encode
# the captions, read from `bindcalc-cli list` so that they are always the
# program's own table.
_bindcalc_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]} command="" word i
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        case $word in
            encode|decode|list) command=$word; break ;;
        esac
    done
    local IFS=$'\n'
    case $command in
        "")
            COMPREPLY=($(compgen -W $'encode\ndecode\nlist\n--json\n--help\n--version\n-h\n-V\n--' -- "$cur")) ;;
        encode)
            local captions
            captions=$("${COMP_WORDS[0]}" list 2>/dev/null | cut -f2)
            COMPREPLY=($(compgen -W "$captions" -- "$cur")) ;;
        decode|list)
            COMPREPLY=($(compgen -W $'--json\n--' -- "$cur")) ;;
    esac
}
complete -F _bindcalc_cli bindcalc-cli
