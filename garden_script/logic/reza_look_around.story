function RunScript()
	PlayAnimation("reza", {animation = "UL_look", loop = "0", skin = "default"})
	Wait("reza", {delay = "3"})
	AddLastAction()
end
