# bash completion for tavrolin: subcommands, their options, the values of the options that
# take a word from a list, file names where a file is asked for, and the names of the sites
# of the config file after --site.
#
# The table below is the one place to extend: a new subcommand is a line of _tavrolin_opts
# (main: the options before a subcommand; --threads is taken after one too);
# an option that takes a value from a list, a file or a site is a line of _tavrolin_values
# (keyed "OPTION" for every subcommand or "SUBCOMMAND OPTION" for one). An option absent from
# _tavrolin_values and listed in _tavrolin_flags takes no value; any other takes a free value
# (a date, a number), for which nothing is offered.

_tavrolin_subcommands="tonight ephem chart season fit log advance import export config"

declare -gA _tavrolin_opts=(
    [main]="--help --version --threads"
    [tonight]="--site --date --max-mag --min-alt --twilight --tz --horizon --format -o --output --elements --observations --fit-observations --local --html --pdf --threads --help"
    [ephem]="--from --to --step --site --horizon --format -o --output --elements --observations --fit-observations --threads --help"
    [chart]="--from --to --step --night --site --min-alt --star-limit --field --pages --paper --dark --light-curve -o --output --elements --help"
    [season]="--site --from --to --max-mag --min-alt --twilight --horizon --tz --local --format -o --output --svg --elements --observations --fit-observations --threads --help"
    [fit]="--methods --since --until --split --fix-n --light-curve -o --output --format --elements --help"
    [log]="--date --mag --method --ref --aperture --type --focal --power --coma --dc --tail --pa --note --uncertain --observer -o --output --elements --help"
    [advance]="--epoch --elements -o --output --threads --help"
    [import]="--epoch --keep-epochs --since --until --max-q --max-h -o --output --threads --help"
    [export]="--format --epoch --elements -o --output --help"
    [config]="--site --help"
)

declare -gA _tavrolin_values=(
    [--format]="text csv json"
    [export --format]="mpc xephem stellarium celestia"
    [ephem --format]="text csv json ecsv"
    [tonight --format]="text csv json ecsv"
    [season --format]="text csv json ecsv"
    [--twilight]="civil nautical astronomical"
    [--paper]="a4 letter"
    [--elements]=@file
    [-o]=@file
    [--output]=@file
    [--html]=@file
    [--light-curve]=@file
    [--svg]=@file
    [--horizon]=@file
    [--pdf]=@file
    [--observations]=@file
    [--site]=@site
)

_tavrolin_flags=" --help --version --local --dark --split --keep-epochs --uncertain --fit-observations "

# The names of the [sites.NAME] tables of the config file.
_tavrolin_sites() {
    local file=${XDG_CONFIG_HOME:-$HOME/.config}/tavrolin/config.toml
    [ -r "$file" ] || return 0
    sed -n 's/^[[:space:]]*\[sites\.\([A-Za-z0-9_-]*\)\][[:space:]]*$/\1/p' "$file"
}

_tavrolin() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=""
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    COMPREPLY=()

    # --option=value: bash splits at '=' (COMP_WORDBREAKS), or hands over the word whole.
    if [[ $cur == "=" ]]; then
        cur=""
    elif [[ $prev == "=" ]] && ((COMP_CWORD > 1)); then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    elif [[ $cur == --*=* ]]; then
        prev=${cur%%=*}
        cur=${cur#*=}
    fi
    [[ ${COMP_WORDS[COMP_CWORD]} == "=" ]] && prev=${COMP_WORDS[COMP_CWORD - 1]}

    # The subcommand: the first word that is not an option or an option's value.
    local sub="" word i=1
    while ((i < COMP_CWORD)); do
        word=${COMP_WORDS[i]}
        if [[ $word == -* ]]; then
            if [[ $word != *=* && $_tavrolin_flags != *" $word "* && ${COMP_WORDS[i + 1]} != "=" ]]; then
                ((i++))  # its value
            fi
        elif [[ $word != "=" && " $_tavrolin_subcommands " == *" $word "* ]]; then
            sub=$word
            break
        fi
        ((i++))
    done

    # The value of an option.
    if [[ $prev == -* && $_tavrolin_flags != *" $prev "* ]]; then
        local values=${_tavrolin_values["$sub $prev"]-${_tavrolin_values[$prev]-}}
        case $values in
        @file)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            ;;
        @site)
            mapfile -t COMPREPLY < <(compgen -W "$(_tavrolin_sites)" -- "$cur")
            ;;
        "") ;;
        *)
            mapfile -t COMPREPLY < <(compgen -W "$values" -- "$cur")
            ;;
        esac
        return 0
    fi

    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "${_tavrolin_opts[${sub:-main}]-}" -- "$cur")
    elif [[ -z $sub ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$_tavrolin_subcommands" -- "$cur")
    else
        # The arguments of a subcommand: file names (an element or MPC file, observations).
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    fi
    return 0
}

complete -F _tavrolin tavrolin
