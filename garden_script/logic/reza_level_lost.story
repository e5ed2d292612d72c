function RunScript()
	PlayAnimation("reza", {animation = "D_sigh", loop = "0", skin = "default"})
	Wait("reza", {delay = "2"})
	AddLastAction()
end
