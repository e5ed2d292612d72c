function RunScript()
	PlayAnimation("pig", {animation = "DL_sniff", loop = "0", skin = "default", dir = "1", name = "pig"})
	Wait("pig", {delay = "4"})
	PlayAnimation("pig", {animation = "DR_sniff", loop = "0", skin = "default", dir = "1", name = "pig"})
	Wait("pig", {delay = "4"})
	AddLastAction()
end
